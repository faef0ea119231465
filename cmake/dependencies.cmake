# The libraries we stand on. scripts/packages.txt names their Debian packages.

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Svg Xml Test)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG 1.6 REQUIRED)
find_package(JPEG REQUIRED)
find_package(CURL REQUIRED)

find_package(PkgConfig REQUIRED)
pkg_check_modules(GObject REQUIRED IMPORTED_TARGET gobject-2.0)
pkg_check_modules(Lcms REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(OpenJpeg REQUIRED IMPORTED_TARGET libopenjp2)
pkg_check_modules(Xcb REQUIRED IMPORTED_TARGET xcb xcb-keysyms xcb-shape xcb-shm xcb-xfixes xcb-xtest)

# A C library that the program loads at its first use (see src/platform/loaded_library.h): its headers, unlinked.
function(add_loaded_library name)
    pkg_check_modules(${name} REQUIRED ${ARGN})
    add_library(${name} INTERFACE IMPORTED)
    target_include_directories(${name} INTERFACE ${${name}_INCLUDE_DIRS})
    target_compile_options(${name} INTERFACE ${${name}_CFLAGS_OTHER})
    target_link_libraries(${name} INTERFACE PkgConfig::GObject ${CMAKE_DL_LIBS})
endfunction()

add_loaded_library(Atspi atspi-2)
add_loaded_library(GStreamer gstreamer-1.0 gstreamer-app-1.0 gstreamer-video-1.0)
add_loaded_library(Udev libudev)

find_path(JXR_INCLUDE_DIR JXRGlue.h PATH_SUFFIXES jxrlib REQUIRED)
add_library(Jxr INTERFACE IMPORTED)
target_include_directories(Jxr INTERFACE ${JXR_INCLUDE_DIR})
target_link_libraries(Jxr INTERFACE jxrglue jpegxr)
