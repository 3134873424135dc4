som_add_unit_test(som_unit_student_map
  SOURCES
    test_student_t_density.cpp
    test_student_t_picker.cpp
    test_neighbourhood_winner.cpp
    test_nu_update.cpp
    test_student_t_unit_update.cpp
    test_student_t_trainer.cpp
  LIBRARIES som_student_map som_lapack_backend)
