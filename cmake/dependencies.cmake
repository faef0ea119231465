# The libraries we stand on. scripts/packages.txt names their Debian packages.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Svg Xml Test)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG 1.6 REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(Atspi REQUIRED IMPORTED_TARGET atspi-2 gobject-2.0)
pkg_check_modules(GStreamer REQUIRED gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
pkg_check_modules(GObject REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(Lcms REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(OpenJpeg REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(Udev REQUIRED IMPORTED_TARGET libudev)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb xcb-keysyms xcb-shape xcb-shm xcb-xfixes xcb-xtest)

# GStreamer's headers only: src/platform/gstreamer_library.cpp loads the libraries at their first use.
add_library(GStreamer INTERFACE IMPORTED)
target_include_directories(GStreamer INTERFACE ${GStreamer_INCLUDE_DIRS})
target_compile_options(GStreamer INTERFACE ${GStreamer_CFLAGS_OTHER})
target_link_libraries(GStreamer INTERFACE PkgConfig::GObject ${CMAKE_DL_LIBS})

find_path(JXR_INCLUDE_DIR JXRGlue.h PATH_SUFFIXES jxrlib REQUIRED)
add_library(Jxr INTERFACE IMPORTED)
target_include_directories(Jxr INTERFACE ${JXR_INCLUDE_DIR})
target_link_libraries(Jxr INTERFACE jxrglue jpegxr)
