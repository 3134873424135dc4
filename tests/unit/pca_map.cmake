# The GSL back-end and the probabilistic-PCA map.
som_add_unit_test(som_unit_gsl_backend SOURCES test_gsl_backend.cpp LIBRARIES som_gsl_backend)

# The map's tests hold on either back-end: what they compare bit for bit does not depend on
# the decompositions' last bits. som_numeric is named so that it precedes the console sink on
# the link line (its ConsolePrintf calls the sink's ConsoleWrite).
set(_pca_map_tests
  test_pca_density.cpp
  test_add_to_diagonal.cpp
  test_pca_unit_update.cpp
  test_find_subspace_winner.cpp
  test_pca_scorer.cpp
  test_pca_trainer.cpp)
som_add_unit_test(som_unit_pca_map SOURCES ${_pca_map_tests}
                  LIBRARIES som_pca_map som_gsl_backend som_numeric)
som_add_unit_test(som_unit_pca_map_lapack SOURCES ${_pca_map_tests}
                  LIBRARIES som_pca_map som_lapack_backend som_numeric)
