 URBS  Version 6.60   Mill Creek   1% AEP 30min burst pattern 1
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     3.000     1.500     1.200
     0.50    10.000     5.000     4.000
     0.75     6.000     3.000     2.400
     1.00     2.000     1.000     0.800
