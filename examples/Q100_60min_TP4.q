 URBS  Version 6.60   Mill Creek   1% AEP 60min burst pattern 4
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000       NaN     0.000
     0.25     3.900       NaN     1.950
     0.50    13.000       NaN     6.500
     0.75     7.800       NaN     3.900
     1.00     2.600       NaN     1.300
