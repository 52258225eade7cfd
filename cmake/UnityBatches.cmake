# Unity batches without a short last one.
#
# A target's sources fill batches of the set size in order, so one of 67 sources at 32 makes batches of 32, 32 and 3,
# and the last batch parses the shared headers and emits the shared templates again for three files (about a
# minute of the sanitizer build's CPU time went on such short batches). Where letting each batch grow by up to a
# quarter saves a whole batch, the sources are spread evenly over the fewer batches instead (67: 34 and 33); every
# other target keeps its size.

# The C++ sources of <target> that go into its batches.
function(vaq_unity_source_count target out_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(count 0)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT skip)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  set(${out_var} ${count} PARENT_SCOPE)
endfunction()

function(vaq_fit_unity_batches)
  vaq_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
    if(NOT unity OR NOT size OR size LESS 4)
      continue()
    endif()
    vaq_unity_source_count(${target} count)
    math(EXPR batches "(${count} + ${size} - 1) / ${size}")
    math(EXPR wider "${size} + ${size} / 4")
    math(EXPR fewer "(${count} + ${wider} - 1) / ${wider}")
    if(fewer LESS batches)
      math(EXPR even "(${count} + ${fewer} - 1) / ${fewer}")
      set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${even})
    endif()
  endforeach()
endfunction()
