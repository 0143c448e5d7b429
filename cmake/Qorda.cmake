# qorda_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2)
# One GoogleTest executable per library, run headless with its own data folder.
function(qorda_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE qorda_test_main ${T_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QORDA_TEST_BIN=$<TARGET_FILE_DIR:${name}>"
               TIMEOUT 600)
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
