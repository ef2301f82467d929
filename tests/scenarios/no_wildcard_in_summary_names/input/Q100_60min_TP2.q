 URBS  Version 6.60   Mill Creek   1% AEP 60min burst pattern 2
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     6.000     2.100     1.650
     0.50    20.000     7.000     5.500
     0.75    12.000     4.200     3.300
     1.00     4.000     1.400     1.100
