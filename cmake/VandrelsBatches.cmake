# Sources compile in batches: a few neighbouring files of a target as one translation unit, so that
# the headers they share are parsed, and their templates instantiated and instrumented, once a batch
# instead of once a file. cmake/VandrelsTestBatches.py groups them: files whose names would clash (an
# overload or another meaning of a name a file declares) go into different batches, and the order of
# files, hence of tests and of static initialisers, stays as it is. The grouping is checked again at
# build time whenever a file it read changes; a clash found then regroups at the next build.

# The build runs the interpreter itself rather than a version manager's launcher script in front of
# it (pyenv's shims): a shim took two seconds a start, and the groupings and their checks start the
# interpreter some forty times a build, most of them one after another at configure time. It is
# found before FindPython, which starts the interpreter it is given half a dozen times more: through a
# shim that was ten seconds of every fresh configure, which nothing else runs beside.
if(NOT DEFINED Python3_EXECUTABLE)
  find_program(VANDRELS_PYTHON3 python3)
  if(VANDRELS_PYTHON3)
    execute_process(COMMAND ${VANDRELS_PYTHON3} -c "import sys; print(sys.executable)"
      OUTPUT_VARIABLE interpreter OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(NOT failed AND EXISTS "${interpreter}")
      set(Python3_EXECUTABLE ${interpreter} CACHE FILEPATH "The Python 3 interpreter the build runs")
    endif()
  endif()
endif()
find_package(Python3 COMPONENTS Interpreter QUIET)
if(NOT Python3_Interpreter_FOUND)
  message(STATUS "No Python 3: every source compiles alone")
endif()

# vandrels_batches(name sources_var max_files folder [options...]): replaces the list in sources_var
# by what the target compiles (batch files, files that compile alone) and the build-time check's
# stamp. The batch files go into the build tree's folder and compile with the options given (those
# their files share).
function(vandrels_batches name sources_var max_files folder)
  set(sources ${${sources_var}})
  if(NOT max_files GREATER 1 OR NOT Python3_Interpreter_FOUND)
    return()
  endif()
  set(script ${CMAKE_SOURCE_DIR}/cmake/VandrelsTestBatches.py)
  set(out ${CMAKE_BINARY_DIR}/${folder})
  set(args ${CMAKE_SOURCE_DIR} ${out} ${name} ${max_files} ${sources})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${args}
    OUTPUT_VARIABLE compiled RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Grouping ${name}'s sources into batches failed")
  endif()
  string(STRIP "${compiled}" compiled)
  string(REPLACE "\n" ";" compiled "${compiled}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${out}/${name}.layout)
  set(stamp ${out}/${name}.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${Python3_EXECUTABLE} ${script} --check ${stamp} ${args}
    DEPENDS ${script} DEPFILE ${stamp}.d
    COMMENT "Checking the batches of ${name}'s sources")
  # GCC warns when a type declared in an included file derives from one of the anonymous namespace,
  # since in a header that is a fault; in a batch the included files are sources, whose own types
  # do that by design. Headers still get the warning when the header check compiles them.
  set(options ${ARGN})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND options -Wno-subobject-linkage)
  endif()
  if(options)
    foreach(source ${compiled})
      if(source MATCHES "^${out}/")
        set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "${options}")
      endif()
    endforeach()
  endif()
  # A source of the target: its objects compile after the check.
  set(${sources_var} ${compiled} ${stamp} PARENT_SCOPE)
endfunction()

# vandrels_batch_target(target max_files folder): compiles a target's sources in batches of at most
# max_files (nothing changes at 1). Neighbouring files that share the same options of their own (the
# physics') batch together under those options. Files with definitions of their own, generated files
# and files marked VANDRELS_BATCH_ALONE compile alone, so the runs of files between them are grouped
# apart, as are runs whose options differ.
function(vandrels_batch_target target max_files folder)
  if(NOT max_files GREATER 1)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(compiled)
  set(run)
  set(run_options)
  set(index 0)
  # An empty entry at the end closes the last run.
  foreach(source ${sources} "")
    set(alone FALSE)
    set(options)
    if(source)
      get_source_file_property(options ${source} COMPILE_OPTIONS)
      get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
      get_source_file_property(generated ${source} GENERATED)
      get_source_file_property(marked ${source} VANDRELS_BATCH_ALONE)
      if(NOT options)
        set(options)
      endif()
      if(definitions OR generated OR marked OR NOT source MATCHES "^${CMAKE_SOURCE_DIR}/.*[.]cpp$")
        set(alone TRUE)
      endif()
    endif()
    if(run AND (alone OR NOT source OR NOT "${options}" STREQUAL "${run_options}"))
      math(EXPR index "${index} + 1")
      vandrels_batches(${target}${index} run ${max_files} ${folder} ${run_options})
      list(APPEND compiled ${run})
      set(run)
    endif()
    if(source AND alone)
      list(APPEND compiled ${source})
    elseif(source)
      list(APPEND run ${source})
      set(run_options "${options}")
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${compiled})
endfunction()
