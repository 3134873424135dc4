function model = make_student_t_model (X, rows, cols, nu)
  % An initial Student-t map for the D x n data X: means drawn from the data, unit
  % covariances equal to the data covariance, equal mixing weights. AverageNu starts at
  % -1, the value of the weights statistic log(u) - u of a sample at the unit's centre
  % scale (u = 1), which the degrees-of-freedom equations 0 and 1 average.
  [D, n] = size (X);
  K = rows * cols;
  pick = 1 + mod ((0:K-1) * 7919, n);
  C = cov (X') + 0.01 * eye (D);
  model.Samples = X;
  model.Nu = num2cell (nu * ones (rows, cols));
  model.Means = num2cell (X(:, pick), 1);
  model.C = repmat ({C}, 1, K);
  model.CInv = repmat ({inv(C)}, 1, K);
  model.AverageNu = num2cell (-ones (1, K));
  model.Pi = ones (1, K) / K;
  model.NumVictories = zeros (1, K);
  model.TimeSeries = 0;
end
