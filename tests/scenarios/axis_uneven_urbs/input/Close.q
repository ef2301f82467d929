 URBS  Version 6.60   steps close together
DATA PARAMETERS : Locations = 2   Values = 3
 ------------------------------------------------------------
                   Upper    Lower
     0.00     1.000     0.100
    0.001     2.000     0.200
     0.01     3.000     0.300
