 URBS  Version 6.60   Mill Creek   1% AEP 120min burst pattern 1
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     2.400     1.800     0.900
     0.50     8.000     6.000     3.000
     0.75     4.800     3.600     1.800
     1.00     1.600     1.200     0.600
