# Build conventions shared by every folder.
#
# Each folder below src/ is one library. Its logic (every .cpp outside ui/, dialogs/ and controls/)
# goes into the library itself; window code goes into <name>_ui, which links Qt Widgets. Sources are
# found by glob so that adding a file never means editing a list.

set(VRG_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
if(CMAKE_UNITY_BUILD)
  # A unity file includes each source, so GCC takes a test fixture in an anonymous namespace for one
  # declared in a header and warns that the test classes derived from it would have internal linkage.
  list(APPEND VRG_WARNINGS -Wno-subobject-linkage)
endif()

function(vrg_apply_flags target)
  # A header added to a glob is listed for moc at the next configure, but Ninja's autogen step only
  # re-runs when its stamp is out of date: drop the stamp at every configure so moc sees new headers.
  file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  target_compile_options(${target} PRIVATE ${VRG_WARNINGS})
  if(VRG_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# LLVM's linker when it is installed: it links the program and the test programs with their debug
# information three to four times faster than the default linker (VRG7: 3.6 s of CPU against 1.2 s),
# and a build of every tree links some 250 programs.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld VRG_HAVE_LLD)
if(VRG_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The compiler cache serves a clone in another folder what it compiled for this one: it makes the
# include paths relative, and this keeps the folder out of the file names that __FILE__ writes into
# the code (every test assertion holds one).
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)

if(VRG_SANITIZE)
  add_compile_options(-fsanitize=${VRG_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VRG_SANITIZE})
endif()

set(VRG_UI_PATTERN "(^|/)(ui|dialogs|controls)/")

# Test code needs no optimisation: the ci tree compiles the test programs and their helpers at -O0
# (a tenth less compile time for them than -O2), while the libraries, programs, simulators, the
# test rig and the benchmarks keep the tree's optimisation. Empty: the tree's own flags.
set(VRG_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options added to the test programs and their helpers")

# Precompiled headers: one per kind of target in each tree, reused by every target of that kind, so
# the standard, Qt and test-framework headers are parsed once per tree instead of once per source.
# A target kind shares its compile flags with its host (static libraries are position independent,
# programs are not), which is what lets GCC take the host's precompiled header.
# The ci tree, which compiles each source alone, spends two thirds of each compile on these headers:
# with them precompiled a source costs about half the CPU time. A source that misses one of the
# headers listed here still compiles there; a missing include of the project's own headers, or of any
# other, fails as before. The unity trees gain nothing from them (a unit parses them once anyway).
option(VRG_PCH "Precompile the common standard, Qt and test headers" OFF)
set(VRG_PCH_LOGIC_HEADERS
    <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <functional> <map> <memory> <mutex>
    <optional> <span> <stdexcept> <string> <thread> <utility> <vector>
    <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList>)
set(VRG_PCH_UI_HEADERS
    <QApplication> <QCheckBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit> <QPainter> <QPushButton>
    <QTimer> <QVBoxLayout> <QWidget>)
set(VRG_PCH_TEST_HEADERS <gtest/gtest.h> <QTemporaryDir>)

# _vrg_pch_host(<kind>): the target holding the precompiled header of one kind, made at first use.
#   lib, ui_lib: static libraries (logic, windows); test, ui_test: test programs (logic, windows).
function(_vrg_pch_host kind out)
  set(host vrg_pch_${kind})
  set(${out} ${host} PARENT_SCOPE)
  if(TARGET ${host})
    return()
  endif()
  set(source ${PROJECT_BINARY_DIR}/pch/${kind}.cpp)
  set(headers ${VRG_PCH_LOGIC_HEADERS})
  set(libs Qt6::Core Threads::Threads)
  if(kind MATCHES "ui")
    list(APPEND headers ${VRG_PCH_UI_HEADERS})
    list(APPEND libs Qt6::Widgets Qt6::Gui)
  endif()
  if(kind MATCHES "test")
    list(APPEND headers ${VRG_PCH_TEST_HEADERS})
    list(APPEND libs GTest::gtest)
    if(kind MATCHES "ui")
      list(APPEND libs Qt6::Test)
    endif()
    file(WRITE ${source} "int main() { return 0; }\n")
    add_executable(${host} EXCLUDE_FROM_ALL ${source})
    # The test programs' own options (VRG_TEST_COMPILE_OPTIONS), so that GCC takes the header.
    target_compile_options(${host} PRIVATE ${VRG_TEST_COMPILE_OPTIONS})
  else()
    file(WRITE ${source} "// holds the precompiled header of the ${kind} targets\n")
    add_library(${host} STATIC EXCLUDE_FROM_ALL ${source})
  endif()
  target_link_libraries(${host} PRIVATE ${libs})
  target_precompile_headers(${host} PRIVATE ${headers})
  vrg_apply_flags(${host})
endfunction()

# vrg_use_pch(<target> <kind>): compiles <target> against the precompiled header of its kind.
function(vrg_use_pch target kind)
  if(NOT VRG_PCH)
    return()
  endif()
  _vrg_pch_host(${kind} host)
  target_precompile_headers(${target} REUSE_FROM ${host})
  add_dependencies(${target} ${host})
  # A header GCC cannot take (flags that drifted apart) would silently cost the whole saving.
  target_compile_options(${target} PRIVATE -Winvalid-pch -Wno-error=invalid-pch)
endfunction()


# vrg_library(<name> [DEPENDS <libs...>] [QT <Qt logic modules>] [LIBS <other libs>]
#             [UI_DEPENDS <libs...>] [UI_QT <modules>] [EXCLUDE <sub-folders owned by another library>])
function(vrg_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;QT;UI_DEPENDS;UI_QT;LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(logic_sources)
  set(ui_sources)
  foreach(src IN LISTS all_sources)
    set(skip OFF)
    foreach(ex IN LISTS ARG_EXCLUDE)
      if(src MATCHES "^${ex}/")
        set(skip ON)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(src MATCHES "${VRG_UI_PATTERN}")
      list(APPEND ui_sources ${src})
    else()
      list(APPEND logic_sources ${src})
    endif()
  endforeach()

  if(NOT logic_sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no compiled logic yet\n")
    set(logic_sources ${stub})
  endif()
  add_library(${name} STATIC ${logic_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set(qt_libs)
  foreach(m Core ${ARG_QT})
    list(APPEND qt_libs Qt6::${m})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${qt_libs} ${ARG_LIBS} Threads::Threads)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  vrg_apply_flags(${name})
  vrg_use_pch(${name} lib)

  if(VRG_BUILD_UI)
    if(NOT ui_sources)
      set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_ui_empty.cpp)
      file(WRITE ${stub} "// ${name}_ui has no windows yet\n")
      set(ui_sources ${stub})
    endif()
    add_library(${name}_ui STATIC ${ui_sources})
    set(ui_qt Qt6::Widgets Qt6::Gui)
    foreach(m ${ARG_UI_QT})
      list(APPEND ui_qt Qt6::${m})
    endforeach()
    set(ui_deps)
    foreach(dep ${ARG_UI_DEPENDS})
      list(APPEND ui_deps ${dep})
    endforeach()
    target_link_libraries(${name}_ui PUBLIC ${name} ${ui_deps} ${ui_qt})
    set_target_properties(${name}_ui PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
    vrg_apply_flags(${name}_ui)
    vrg_use_pch(${name}_ui ui_lib)
  endif()
endfunction()

# vrg_tests(<library> [LIBS <more libs>] [UI_LIBS <more libs>] [EXCLUDE <sub-folders>]): every
# *_test.cpp below the current folder (but not below an EXCLUDE sub-folder, which tests a library of
# its own) becomes part of one logic test program (<library>_tests, label "logic") or, under ui/,
# dialogs/ or controls/, of one window test program (<library>_ui_tests, label "ui", offscreen Qt).
# Files named *_tsan_test.cpp form a third program (<library>_tsan_tests, labels "logic" and "tsan"):
# the thread-sanitizer build runs only those. *_support.cpp files are shared helpers of the tests.
function(vrg_tests lib)
  cmake_parse_arguments(ARG "" "" "LIBS;UI_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all_tests CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS
       RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  # Sub-folders that test a library of their own (EXCLUDE, as in vrg_library).
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER all_tests EXCLUDE REGEX "^${ex}/")
    list(FILTER support EXCLUDE REGEX "^${ex}/")
  endforeach()
  # Helpers that test programs of other folders use too have an object library of their own
  # (vrg_shared_test_support): linked here instead of compiled once more.
  set(shared_support_libs)
  set(shared_ui_support_libs)
  foreach(src IN LISTS support)
    _vrg_shared_test_support_of(${CMAKE_CURRENT_SOURCE_DIR}/${src} shared)
    if(shared AND src MATCHES "${VRG_UI_PATTERN}")
      list(APPEND shared_ui_support_libs ${shared})
    elseif(shared)
      list(APPEND shared_support_libs ${shared})
    endif()
    if(shared)
      list(REMOVE_ITEM support ${src})
    endif()
  endforeach()
  set(logic_tests)
  set(tsan_tests)
  set(ui_tests)
  set(logic_support)
  set(ui_support)
  foreach(src IN LISTS support)
    if(src MATCHES "${VRG_UI_PATTERN}")
      list(APPEND ui_support ${src})
    else()
      list(APPEND logic_support ${src})
    endif()
  endforeach()
  foreach(src IN LISTS all_tests)
    if(src MATCHES "${VRG_UI_PATTERN}")
      list(APPEND ui_tests ${src})
    elseif(src MATCHES "_tsan_test\\.cpp$")
      list(APPEND tsan_tests ${src})
    else()
      list(APPEND logic_tests ${src})
    endif()
  endforeach()
  set(want_logic OFF)
  set(want_ui OFF)
  if((logic_tests AND NOT VRG_TSAN_ONLY) OR tsan_tests)
    set(want_logic ON)
  endif()
  if(ui_tests AND VRG_BUILD_UI AND NOT VRG_TSAN_ONLY)
    set(want_ui ON)
    set(want_logic ON)
  endif()
  # The shared helpers are compiled once per tree into object libraries that every test program of
  # the folder links: object files are linked whole, so nothing a helper defines is dropped.
  set(support_libs ${shared_support_libs})
  set(ui_support_libs ${shared_ui_support_libs})
  if(logic_support AND want_logic)
    _vrg_test_support(${lib}_test_support "${logic_support}" test ${lib} ${support_libs} ${ARG_LIBS})
    list(APPEND support_libs ${lib}_test_support)
  endif()
  if(ui_support AND want_ui)
    _vrg_test_support(${lib}_ui_test_support "${ui_support}" ui_test ${lib}_ui ${support_libs}
                      ${ui_support_libs} ${ARG_LIBS} ${ARG_UI_LIBS} Qt6::Test)
    list(APPEND ui_support_libs ${lib}_ui_test_support)
  endif()
  if(logic_tests AND NOT VRG_TSAN_ONLY)
    _vrg_test_program(${lib}_tests "logic" test "${logic_tests}" ${lib} ${support_libs} ${ARG_LIBS})
  endif()
  if(tsan_tests)
    _vrg_test_program(${lib}_tsan_tests "logic;tsan" test "${tsan_tests}" ${lib} ${support_libs} ${ARG_LIBS})
  endif()
  if(want_ui)
    _vrg_test_program(${lib}_ui_tests "ui" ui_test "${ui_tests}" ${lib}_ui ${support_libs} ${ui_support_libs}
                      ${ARG_LIBS} ${ARG_UI_LIBS} Qt6::Test)
  endif()
endfunction()

# What every test source and test helper is compiled with.
function(_vrg_test_flags target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  # The folders of the checkout and the build tree come from support/test_paths.h at run time, not as
  # definitions: those would make every test source differ from one clone to the next.
  target_link_libraries(${target} PRIVATE vrg_test_rig)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  vrg_apply_flags(${target})
  target_compile_options(${target} PRIVATE ${VRG_TEST_COMPILE_OPTIONS})
endfunction()

# vrg_shared_test_support(<name> <source> <pch kind: test | ui_test> <libs...>): a test helper that the
# test programs of several folders use, compiled once per tree into an object library of its own. Each
# program that uses it links it itself: an object library hands its objects only to the targets that link
# it directly. Its own folder's tests link it through vrg_tests, which leaves it out of their helper library.
function(vrg_shared_test_support name source pch_kind)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_libraries(${name} PUBLIC ${ARGN} GTest::gtest GTest::gmock)
  _vrg_test_flags(${name})
  vrg_use_pch(${name} ${pch_kind})
  string(MAKE_C_IDENTIFIER "${source}" key)
  set_property(GLOBAL PROPERTY vrg_shared_test_support_${key} ${name})
endfunction()

function(_vrg_shared_test_support_of source out)
  string(MAKE_C_IDENTIFIER "${source}" key)
  get_property(name GLOBAL PROPERTY vrg_shared_test_support_${key})
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(_vrg_test_support name sources pch_kind)
  add_library(${name} OBJECT ${sources})
  # Compiled like the test programs (not position independent) so that they share one header.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_libraries(${name} PUBLIC ${ARGN} GTest::gtest GTest::gmock)
  _vrg_test_flags(${name})
  vrg_use_pch(${name} ${pch_kind})
endfunction()

function(_vrg_test_program exe labels pch_kind sources)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  _vrg_test_flags(${exe})
  vrg_use_pch(${exe} ${pch_kind})
  gtest_discover_tests(${exe}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      DISCOVERY_TIMEOUT 60)
  # Labels are set by a script of their own that runs after the discovered tests are added: a list of
  # labels ("logic;tsan") handed through PROPERTIES above reaches the test file split into two
  # properties, and the tsan build then finds no test.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
  file(WRITE ${label_script}
       "if(${exe}_TESTS)\n  set_tests_properties(\${${exe}_TESTS} PROPERTIES LABELS \"${labels}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# vrg_benchmark(<name> <libs...>): every .cpp in the current folder is one Google Benchmark program.
function(vrg_benchmarks prefix)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    set(exe bench_${prefix}_${stem})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
    vrg_apply_flags(${exe})
  endforeach()
endfunction()

# Simulated peers and the catalogue builder run as programs of their own: nothing in them is checked by
# a sanitizer tree, and making them again there cost a fifth of the tree. A tree that sets
# VRG_PEERS_PRESET takes them from that preset's tree (built there when needed) and links each into its
# own tools folder, where the tests look for them. Libraries of the simulators that tests link stay in
# every tree.
#   vrg_peer_program(<name> <sources>... [LIBS <libraries>...])
function(vrg_peer_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  if(VRG_PEERS_PRESET)
    vrg_peer_from(${name} ${name})
    return()
  endif()
  add_executable(${name} ${P_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  vrg_apply_flags(${name})
endfunction()

# vrg_peer_from(<target> <file>): <target> of this folder is <file> made in the peers' tree.
function(vrg_peer_from target file)
  file(RELATIVE_PATH rel ${PROJECT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/${file})
  set_property(GLOBAL APPEND PROPERTY VRG_PEER_FILES "${target}:${rel}")
endfunction()

# The one target that makes every peer in the peers' tree and links it here, and a target of each
# peer's name for what waits for it. Called once, from a folder above the peers' own: Ninja names a
# target by its folder, and in the peer's folder that name would be the linked file itself.
function(vrg_peers_target)
  get_property(peers GLOBAL PROPERTY VRG_PEER_FILES)
  if(NOT peers)
    return()
  endif()
  set(byproducts)
  foreach(p IN LISTS peers)
    string(REGEX REPLACE "^[^:]*:" "" rel "${p}")
    list(APPEND byproducts ${PROJECT_BINARY_DIR}/${rel})
  endforeach()
  add_custom_target(vrg_peers
      COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/build_peers.sh ${PROJECT_SOURCE_DIR} ${VRG_PEERS_PRESET}
              ${PROJECT_BINARY_DIR} ${peers}
      BYPRODUCTS ${byproducts}
      COMMENT "Taking the simulated peers from the ${VRG_PEERS_PRESET} tree"
      VERBATIM)
  foreach(p IN LISTS peers)
    string(REGEX REPLACE ":.*$" "" target "${p}")
    add_custom_target(${target})
    add_dependencies(${target} vrg_peers)
  endforeach()
endfunction()
