 URBS  Version 6.60   Mill Creek   1% AEP 60min burst pattern 3
DATA PARAMETERS : Locations = 2   Values = 5   Time increment = 0.25 hours
 ------------------------------------------------------------------------
                   Mill_US  Mill_DS
   Time (hrs)      Calc     Calc
     0.00     0.000     0.000
     0.25     2.700     2.250
     0.50     9.000     7.500
     0.75     5.400     4.500
     1.00     1.800     1.500
