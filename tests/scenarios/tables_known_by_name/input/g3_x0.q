 URBS  Version 6.60   Storm with a coarser tail
DATA PARAMETERS : Locations = 2   Values = 6
 ------------------------------------------------------------
                   Upper    Lower
     0.00     0.000     0.000
     0.25     2.500     0.800
     0.50     6.100     2.700
     1.00     4.300     5.200
     1.50     1.900     3.100
     2.00     0.600     1.200
