 URBS  Version 6.60   five-minute dates
DATA PARAMETERS : Locations = 1   Values = 6
 ------------------------------------------------------------
Date                     Outlet
                         Calc
Sun Jan 09 2011 02:15    3.500
Sun Jan 09 2011 02:20    4.500
Sun Jan 09 2011 02:25    5.500
Sun Jan 09 2011 02:30    6.500
Sun Jan 09 2011 02:35    7.500
Sun Jan 09 2011 02:40    8.500
