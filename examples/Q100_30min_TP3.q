 URBS  Version 6.60   Mill Creek   1% AEP 30min burst pattern 3
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     3.750     2.700     1.500
     0.50    12.500     9.000     5.000
     0.75     7.500     5.400     3.000
     1.00     2.500     1.800     1.000
