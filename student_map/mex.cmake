# The Student-t gateways: korvipick (winner finder) and korvifit (trainer).
add_library(som_student_map_mex STATIC student_t_model_mex.cpp)
target_link_libraries(som_student_map_mex PUBLIC som_gateway)

som_add_mex(korvipick SOURCES korvipick_mex.cpp
            LIBRARIES som_student_map_mex som_student_map som_lapack_backend)
som_add_mex(korvifit SOURCES korvifit_mex.cpp
            LIBRARIES som_student_map_mex som_student_map som_lapack_backend)
