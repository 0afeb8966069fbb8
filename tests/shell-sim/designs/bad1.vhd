entity bad1 is
  port (a : in bit)
end entity bad1;
