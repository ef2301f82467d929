 URBS  Version 6.60   a step back
DATA PARAMETERS : Locations = 2   Values = 3
 ------------------------------------------------------------
                   Upper    Lower
     0.00     1.000     0.100
     0.50     2.000     0.200
     0.25     3.000     0.300
