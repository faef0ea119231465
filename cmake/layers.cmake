# How a folder becomes a library, and a source file a program.

# Two precompiled headers serve the whole tree: one for the layers without widgets, one for those with.
set(common_headers
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <span> <string> <vector>
    <QByteArray> <QColor> <QFont> <QImage> <QList> <QObject> <QPainter> <QPainterPath> <QRect> <QString> <QStringList>)
set(widget_headers
    <QAction> <QApplication> <QBoxLayout> <QComboBox> <QDialog> <QLabel> <QMenu> <QMouseEvent> <QPushButton> <QTimer>
    <QWidget>)

function(add_precompiled_header name qt_module)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE ${qt_module})
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

add_precompiled_header(plain_pch Qt6::Gui ${common_headers})
add_precompiled_header(widgets_pch Qt6::Widgets ${common_headers} ${widget_headers})

# add_layer(name [WIDGETS] USES lower layers and public dependencies... CALLS private dependencies...)
function(add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer WIDGETS "" "USES;CALLS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${name}/*.cpp ${name}/*.h)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${layer_USES} PRIVATE ${layer_CALLS})
    set_target_properties(${name} PROPERTIES OPTIMIZE_DEPENDENCIES ON)
    if(layer_WIDGETS)
        target_link_libraries(${name} PUBLIC Qt6::Widgets)
        set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
        target_precompile_headers(${name} REUSE_FROM widgets_pch)
    else()
        target_precompile_headers(${name} REUSE_FROM plain_pch)
    endif()

    # resources/<layer>/x is compiled in as ":/<layer>/x".
    file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/${name}/*)
    if(resources)
        qt_add_resources(${name} ${name}_resources PREFIX / BASE ${PROJECT_SOURCE_DIR}/resources FILES ${resources})
    endif()
endfunction()

# One program of the same name for each source file that matches the pattern.
function(add_programs pattern)
    file(GLOB sources CONFIGURE_DEPENDS ${pattern})
    set(programs "")
    foreach(source IN LISTS sources)
        cmake_path(GET source STEM program)
        add_executable(${program} ${source})
        target_link_libraries(${program} PRIVATE ${ARGN})
        list(APPEND programs ${program})
    endforeach()
    set(added_programs ${programs} PARENT_SCOPE)
endfunction()
