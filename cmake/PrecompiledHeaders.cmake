# Precompiled headers shared by the whole build.
#
# Most of a compiler run here is spent parsing the standard library, Qt and GoogleTest again for every batch of
# sources. The libraries and the test programs therefore reuse one of four precompiled headers, each made once by
# a small host target whose flags are those of its users:
#   vaq_pch_lib      the libraries without Qt: the standard library
#   vaq_pch_lib_qt   the libraries on Qt's widgets: the standard library and the Qt headers the window layer uses
#   vaq_pch_test     the test programs without Qt: the standard library and GoogleTest
#   vaq_pch_test_qt  the test programs on Qt's widgets: all of the above
# A precompiled header is used only when it was made with the same position-independence, and with the same
# definitions of the macros it reads (the Qt modules' and GoogleTest's); the hosts take theirs from the same
# link libraries, and test programs are compiled position independent like the libraries. (The compiler would
# otherwise ignore the header and parse it as text.) Qt's test header is left out: it reads the test folder each
# program is given. The tools and fuzz runners (one small file each) keep their plain compile.

set(vaq_pch_std
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <exception> <filesystem> <fstream> <functional> <iterator> <limits> <map> <memory> <mutex>
  <optional> <set> <span> <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <type_traits>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)
set(vaq_pch_qt
  <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QEvent> <QFont> <QFontMetrics> <QGroupBox>
  <QHBoxLayout> <QHeaderView> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter>
  <QPixmap> <QPointer> <QPushButton> <QScrollArea> <QScrollBar> <QString> <QStyle> <QTabWidget> <QTimer>
  <QToolButton> <QTreeView> <QTreeWidget> <QVBoxLayout> <QWidget>)
set(vaq_pch_gtest <gtest/gtest.h>)

# The options every test program is compiled with (vaq_add_test_program), so that a host and its users agree.
function(vaq_test_compile_options target)
  # The undefined-behaviour checks cover the libraries under test; instrumenting the tests' own code as well made a
  # sanitizer build of a test file take half again as long, so it keeps the address checks only.
  if(VAQ_SANITIZE MATCHES "undefined")
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
  # In a sanitizer build the tests' own code carries no line tables (a test names its failures by file and line
  # itself; the libraries keep theirs for the sanitizers' reports): a tenth less compile time for the test files.
  if(VAQ_SANITIZE)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  # The address checks of the tests' own code call into the sanitizer's runtime instead of being inlined at every
  # access: the same checks, and a test file compiles in a twelfth less time (the tests' own code is a small share
  # of their running time).
  if(VAQ_SANITIZE MATCHES "address")
    target_compile_options(${target} PRIVATE --param=asan-instrumentation-with-call-threshold=0)
  endif()
  # A test file's tests live in the file's own namespace and may derive from a fixture of its anonymous
  # namespace; the file namespace is unique, so the warning about that has nothing to say.
  # Position independent like the libraries, so that it shares their precompiled headers' setting.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage -fPIC)
endfunction()

function(vaq_pch_host name headers)
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/PrecompiledHeaderHost.cpp)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
  target_precompile_headers(${name} PRIVATE ${headers})
  if(ARGN)
    target_link_libraries(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# Every target below <dir>, into <out_var>.
function(vaq_targets_below dir out_var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vaq_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out_var} "${targets}" PARENT_SCOPE)
endfunction()

# Whether <target> links Qt's widgets, directly or through its libraries.
function(vaq_links_qt_widgets target out_var)
  set(seen "")
  set(pending ${target})
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL "Qt6::Widgets")
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(links ${current} LINK_LIBRARIES)
    get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
      if(link AND NOT link MATCHES "NOTFOUND$" AND NOT link MATCHES "^\\$<")
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

function(vaq_use_precompiled_headers)
  find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport)
  vaq_pch_host(vaq_pch_lib "${vaq_pch_std}")
  vaq_pch_host(vaq_pch_lib_qt "${vaq_pch_std};${vaq_pch_qt}" Qt6::Widgets Qt6::PrintSupport)
  if(VAQ_BUILD_TESTS)
    vaq_pch_host(vaq_pch_test "${vaq_pch_std};${vaq_pch_gtest}" GTest::gtest)
    vaq_pch_host(vaq_pch_test_qt "${vaq_pch_std};${vaq_pch_gtest};${vaq_pch_qt}" GTest::gtest Qt6::Widgets
                 Qt6::PrintSupport)
    vaq_test_compile_options(vaq_pch_test)
    vaq_test_compile_options(vaq_pch_test_qt)
  endif()
  vaq_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target MATCHES "^vaq_pch_")
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    get_target_property(source_dir ${target} SOURCE_DIR)
    if(source_dir MATCHES "^${CMAKE_SOURCE_DIR}/(fuzz|bench)(/|$)")
      continue()
    endif()
    if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$")
      set(kind lib)
    elseif(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      set(kind test)
    else()
      continue()
    endif()
    vaq_links_qt_widgets(${target} qt)
    if(qt)
      string(APPEND kind _qt)
    endif()
    target_precompile_headers(${target} REUSE_FROM vaq_pch_${kind})
    # Says so when the header cannot be used (and is parsed as text instead).
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
  endforeach()
endfunction()
