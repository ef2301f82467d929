 URBS  Version 6.60   Mill Creek with gauges
DATA PARAMETERS : Locations=2   Values=5
 ------------------------------------------------------------
                   Mill_US  Mill_US  Outlet   Outlet
   Time (hrs)      Calc     Recd     Calc     Recd
     0.00     0.000     0.000     0.000     0.000
     0.50     4.210     3.900     1.020     0.950
     1.00    12.770    13.400     6.310     6.800
     1.50     8.050     8.600    10.240     9.700
     2.00     3.120     3.300     7.480     7.100
