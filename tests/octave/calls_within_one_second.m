function [a, b] = calls_within_one_second (first, second)
  % Results of first() and second() from calls that started within one calendar second,
  % so that both trainers drew the same samples (they seed from the clock in seconds).
  for attempt = 1:10
    t0 = floor (time ());
    a = first ();
    b = second ();
    if (floor (time ()) == t0)
      return;
    end
  end
  error ("could not make two calls within one second");
end
