function L = student_t_log_density (x, mu, C, nu)
  % Multivariate Student-t log-density with mean mu, covariance C (scale C (nu-2)/nu)
  % and nu degrees of freedom, computed directly from its definition.
  D = numel (x);
  d = x(:) - mu(:);
  delta = d' * (C \ d);
  L = gammaln ((nu + D) / 2) - gammaln (nu / 2) - 0.5 * log (det (C)) ...
      - (D / 2) * log ((nu - 2) * pi) - ((nu + D) / 2) * log (1 + delta / (nu - 2));
end
