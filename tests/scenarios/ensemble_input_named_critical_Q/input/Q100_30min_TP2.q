 URBS  Version 6.60   Mill Creek   1% AEP 30min burst pattern 2
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     4.200     1.800     1.350
     0.50    14.000     6.000     4.500
     0.75     8.400     3.600     2.700
     1.00     2.800     1.200     0.900
