 URBS  Version 6.60   Historic flood
DATA PARAMETERS : Locations = 1   Values = 3
 ------------------------------------------------------------
Date                     Gauge_A
Sun Dec 31 1899 23:00    0.000
