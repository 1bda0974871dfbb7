# Google Benchmark programs for the hot paths, one per file in Bench/. They report figures and never
# fail a build.
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  return()
endif()
file(GLOB VANDRELS_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Bench/*.cpp)
foreach(source ${VANDRELS_BENCH_SOURCES})
  get_filename_component(stem ${source} NAME_WE)
  add_executable(bench_${stem} ${source})
  target_link_libraries(bench_${stem} PRIVATE vandrels_all vandrels_tools benchmark::benchmark)
endforeach()

# The animation-mixing, particle-handler, client-actor presentation, player-frame, Tovik-frame, AI
# sound-registry, NPC client-update, gamescene-path and mob-follow benchmarks count the engine heap's
# allocations: the link routes calls of the heap's malloc through the counting wrapper of Bench/Bench_HeapCount.h.
foreach(counted bench_Animation_Mixing bench_PFX_Handler bench_PFX_Particles
        bench_Entity_ClientActorPresentation bench_Player_Frame bench_Tovik_Frame
        bench_AI_SoundRegistry bench_NPC_ClientUpdates bench_AI_GamescenePaths bench_AI_MobFollow)
  if(TARGET ${counted})
    target_link_options(${counted} PRIVATE -Wl,--wrap=_ZN12Kelvo_Malloc6mallocEm)
  endif()
endforeach()
