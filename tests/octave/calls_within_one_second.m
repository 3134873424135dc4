function [a, b] = calls_within_one_second (first, second)
  % Results of first() and second() from calls that started within one calendar second,
  % so that both trainers drew the same samples (they seed from the clock in seconds).
  for attempt = 1:10
    % The C library's clock in seconds may lag Octave's fine clock by a few milliseconds:
    % start clear of a second's boundary so that both read the same second.
    if (time () - floor (time ()) < 0.05)
      pause (0.06);
    end
    t0 = floor (time ());
    a = first ();
    b = second ();
    if (floor (time ()) == t0)
      return;
    end
  end
  error ("could not make two calls within one second");
end
