som_add_unit_test(som_unit_dense SOURCES test_dense_matrix.cpp LIBRARIES som_numeric)
som_add_unit_test(som_unit_lapack_backend SOURCES test_lapack_backend.cpp
                  LIBRARIES som_lapack_backend ${CMAKE_DL_LIBS})
# The test defines the LAPACK entry points itself (fault injection) and forwards to the
# library's own: keep the library linked although the executable resolves no symbol from it.
target_link_options(som_unit_lapack_backend PRIVATE "LINKER:--no-as-needed")
som_add_unit_test(som_unit_special_functions SOURCES test_special_functions.cpp
                  LIBRARIES som_numeric)
som_add_unit_test(som_unit_root_finders SOURCES test_root_finders.cpp LIBRARIES som_numeric)
som_add_unit_test(som_unit_training_samples SOURCES test_training_samples.cpp LIBRARIES som_numeric)
