 URBS  Version 6.60   Mill Creek   1% AEP 60min burst pattern 1
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     3.300     2.400     1.800
     0.50    11.000     8.000     6.000
     0.75     6.600     4.800     3.600
     1.00     2.200     1.600     1.200
