 URBS  Version 6.60   Mill Creek   1% AEP 120min burst pattern 2
DATA PARAMETERS : Locations = 3   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS  Gauge_A
   Time (hrs)      Calc     Calc     Calc
     0.00     0.000     0.000     0.000
     0.25     4.800     1.800     1.050
     0.50    16.000     6.000     3.500
     0.75     9.600     3.600     2.100
     1.00     3.200     1.200     0.700
