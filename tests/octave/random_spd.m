function C = random_spd (D, scale)
  % A random well-conditioned symmetric positive definite D x D matrix.
  A = randn (D);
  C = scale * (A * A' / D + eye (D));
  C = (C + C') / 2;
end
