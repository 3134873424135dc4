# The probabilistic-PCA gateways: ardelfit (trainer) and ardelscore (scorer).
add_library(som_pca_map_mex STATIC pca_model_mex.cpp)
target_link_libraries(som_pca_map_mex PUBLIC som_gateway)

if(SOM_ARDELFIT_BACKEND STREQUAL "GSL")
  set(_ardelfit_backend som_gsl_backend)
  set(_ardelfit_other LAPACK)
elseif(SOM_ARDELFIT_BACKEND STREQUAL "LAPACK")
  set(_ardelfit_backend som_lapack_backend)
  set(_ardelfit_other GSL)
else()
  message(FATAL_ERROR "SOM_ARDELFIT_BACKEND must be GSL or LAPACK, not ${SOM_ARDELFIT_BACKEND}")
endif()

som_add_mex(ardelfit SOURCES ardelfit_mex.cpp
            LIBRARIES som_pca_map_mex som_pca_map ${_ardelfit_backend})

# The other back-end's build of ardelfit, under the same name in its own folder, so that the
# tests can compare the two.
string(TOLOWER ${_ardelfit_other} _other_lower)
if(_ardelfit_other STREQUAL "GSL")
  set(_other_backend som_gsl_backend)
else()
  set(_other_backend som_lapack_backend)
endif()
som_add_mex(ardelfit_${_other_lower} OUTPUT_NAME ardelfit
            OUTPUT_DIR ${SOM_MEX_DIR}/variants/${_other_lower}
            SOURCES ardelfit_mex.cpp
            LIBRARIES som_pca_map_mex som_pca_map ${_other_backend})

som_add_mex(ardelscore SOURCES ardelscore_mex.cpp
            LIBRARIES som_pca_map_mex som_pca_map som_gsl_backend)
