# qorda_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [PLATFORM offscreen:...] [TIMEOUT s]
#                [PREFIX name.] [SCALE factor])
# One GoogleTest executable per library, run headless with its own data folder; PLATFORM gives
# another Qt platform (an offscreen screen of a given size), TIMEOUT each test's limit (600 s),
# PREFIX a prefix of the test names (the same tests run on another screen), SCALE Qt's scale
# factor. Each property holds one value: the discovered tests' property list loses the
# semicolons inside a value, so a second variable of ENVIRONMENT would be lost with the
# properties after it.
function(qorda_add_test name)
  cmake_parse_arguments(T "" "PLATFORM;TIMEOUT;PREFIX;SCALE" "SOURCES;LIBS" ${ARGN})
  if(NOT T_PLATFORM)
    set(T_PLATFORM offscreen)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(NOT T_SCALE)
    set(T_SCALE 1)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qorda_test_main ${T_LIBS})
  target_precompile_headers(${name} REUSE_FROM qorda_test_main)
  qorda_moc_without_pch(${name})
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_PREFIX}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${T_PLATFORM}"
               ENVIRONMENT_MODIFICATION "QT_SCALE_FACTOR=set:${T_SCALE}"
               TIMEOUT ${T_TIMEOUT})
endfunction()

# qorda_moc_without_pch(TARGET): the file that gathers a target's moc output compiles without
# the target's precompiled header. Loading that header (150-180 MB) took two seconds, for a file
# that is empty in most targets and otherwise needs only the Qt headers its moc output includes.
function(qorda_moc_without_pch target)
  get_target_property(bin ${target} BINARY_DIR)
  set_source_files_properties(${bin}/${target}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# qorda_sources(VAR [DIR]): the C++ sources and forms of a folder (not its sub-folders).
function(qorda_sources var)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(dir ${ARGV1})
  endif()
  file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui ${dir}/*.qrc)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# qorda_check_links(TARGET FORBIDDEN...): stops the configuration when TARGET links, directly
# or through any library it links, one of the FORBIDDEN targets (e.g. Qt6::Widgets).
function(qorda_check_links target)
  set(forbidden ${ARGN})
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current IN_LIST forbidden)
      message(FATAL_ERROR "${target} must not link ${current} (found through its libraries)")
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    set(links)
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(lib ${links})
      # $<LINK_ONLY:X> and similar wrappers still link X.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" lib "${lib}")
      if(NOT lib MATCHES "^\\$<")
        list(APPEND pending ${lib})
      endif()
    endforeach()
  endwhile()
endfunction()
