function model = make_student_t_model (X, rows, cols, nu, selector)
  % An initial Student-t map for the D x n data X: means drawn from the data, unit
  % covariances equal to the data covariance, equal mixing weights, degrees of freedom nu.
  % AverageNu starts at a value that the statistic of korvifit's equation SELECTOR
  % (default 0) takes, so that the equation has a root from the first step on:
  %   0  -1, log(u) - u of a sample at the unit's centre scale (u = 1), its largest value;
  %   1  psi(nu/2) - log(nu/2) - 1, the mean of its statistic on t data with nu dof;
  %   2  (psi(D/2) - psi(nu/2) + log(nu - 2))/2, the mean of log(sqrt(delta)) on such data.
  if (nargin < 5)
    selector = 0;
  end
  [D, n] = size (X);
  K = rows * cols;
  switch (fix (selector))
    case 0
      average = -1;
    case 1
      average = psi (nu / 2) - log (nu / 2) - 1;
    case 2
      average = (psi (D / 2) - psi (nu / 2) + log (nu - 2)) / 2;
    otherwise
      error ("make_student_t_model: SELECTOR must be 0, 1 or 2");
  end
  pick = 1 + mod ((0:K-1) * 7919, n);
  C = cov (X') + 0.01 * eye (D);
  model.Samples = X;
  model.Nu = num2cell (nu * ones (rows, cols));
  model.Means = num2cell (X(:, pick), 1);
  model.C = repmat ({C}, 1, K);
  model.CInv = repmat ({inv(C)}, 1, K);
  model.AverageNu = num2cell (average * ones (1, K));
  model.Pi = ones (1, K) / K;
  model.NumVictories = zeros (1, K);
  model.TimeSeries = 0;
end
