 URBS  Version 6.60   steps forward, uneven
DATA PARAMETERS : Locations = 2   Values = 3
 ------------------------------------------------------------
                   Upper    Lower
     0.00     1.000     0.100
   0.0625     2.000     0.200
   0.1875     3.000     0.300
