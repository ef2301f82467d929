 URBS  Version 6.60   Mill Creek   1% AEP   (date run)
DATA PARAMETERS : Locations = 2   Values = 4
 ------------------------------------------------------------
Date                     Mill_US  Gauge_A
                         Calc     Recd
Tue Feb 29 2000 23:30    0.000    0.000
Tue Feb 29 2000 23:45    1.840    0.500
Wed Mar 01 2000 00:00    7.310    2.900
Wed Mar 01 2000 00:15    5.920    3.100
