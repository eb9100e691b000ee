
SELECT
        ISNULL(B_JAK.SEQ,'') as [작업지시번호],
        P_PS.Manage_No as [관리번호],
        P_PS.Order_Date as [수주일자],
        P_PS.customer_code as [거래처코드],
        B_C.customer_Name as [거래처],
        P_PS.order_no as [수주번호],
        P_PS.Job_Order_No as [Job_Order_No],
        P_PS.Project_Code as [프로젝트 코드],
        P_PS.Project_Name as [프로젝트명],
        B_JAK.product_code as [품번코드],
        B_PM,type As [구분],
        B_CA.car_name As [기종],
        B_PM.pumbun as [품번],
        B_PM.product_name as [품명],
        B_PM.unit_code as [단위],
        ISNULL(B_JAK.Jisi_Date,'2026-12-12') as [지시일자],
        P_PS.Demand_su as [요청수량],
        ISNULL(B_JAK.order_qty,P_PS.Demand_su)  as [�z시수량],
        ISNULL(B_JAK.QTY,0) as [생산수량],
        B_JAK.bigo as [비고]
from B_JAKUPJISI_MASTER B_JAK
Join P_PRODUCT_SUJU P_PS On P_PS.Manage_No = B_JAK.Manage_No
Join B_PRODUCT_MASTER B_PM  On B_PM.product_code = B_JAK.product_code
Join B_CAR B_CA On B_CA.car_code = B_PM.car_code
Join B_CUSTOINS B_C On B_C.customer_code = P_PS.customer_code
WHERE (B_JAK.end_yn <> '3' or (B_JAK.end_yn = '3' And B_JAK.end_date = '2026-12-12'))
and b_jak.order_qty <> '0' and (B_JAK.QTY/NULLIF(ISNULL(B_JAK.order_qty,P_PS.Demand_su),0)) <>'1'
 ORDER BY [작업지시번호]