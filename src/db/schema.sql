-- The embedded production database: the tables the terminal reads and writes,
-- laid out so that every statement of the screens runs unchanged through the
-- T-SQL compatibility layer.
--
-- Declared types are T-SQL type names on purpose: the translator reads them to
-- type expressions (text vs number vs bit vs datetime) as SQL Server would.
--   texts        VARCHAR(n)/NVARCHAR(n) COLLATE TSQL (case-insensitive, trailing
--                blanks ignored, like the plant server's default collation)
--   quantities   NUMERIC(18,3): quantities carry decimals (12.5 kg, 0.75 per unit)
--   counts       INT (workers, minutes, step order)
--   flags        BIT where the programs treat the column as true/false
--   dates        VARCHAR(10) "yyyy-mm-dd"; times VARCHAR(10) ("HH:MM" or "hhmmss")
--   identities   INTEGER PRIMARY KEY AUTOINCREMENT (rowid, never reused)
--
-- Keys and indexes follow the statements: numbering by day, the open-order
-- list, steps by work order, stints and downtime by record, ledgers by
-- product and date. Years of history must not slow the screens down.

-- Version 2: the TSQL collation orders accented Latin letters by their base
-- letters first (a file of version 1 is reindexed once when it is opened).
-- Version 3: steps by process and machine (the general edition's process
-- and machine buttons list a process's or a machine's open steps; without it
-- they read every step ever made). Version 4: both in step order, so the
-- lists are read without a sort. A file of an older version gets them when
-- it is opened.
PRAGMA user_version = 4;

------------------------------------------------------------------------------
-- Masters (maintained by the office systems; the terminal only reads them)
------------------------------------------------------------------------------

CREATE TABLE B_CUSTOMER (
    customer_code   VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    customer_Name   NVARCHAR(100) COLLATE TSQL
);

CREATE TABLE B_CAR (
    car_code        VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    car_name        NVARCHAR(50)  COLLATE TSQL
);

CREATE TABLE B_PRODUCT_TYPE (
    product_type_code VARCHAR(10) COLLATE TSQL NOT NULL PRIMARY KEY,
    product_type_name NVARCHAR(50) COLLATE TSQL
);

CREATE TABLE B_ABC (
    abc             VARCHAR(10)   COLLATE TSQL NOT NULL PRIMARY KEY,
    abc_gubun       NVARCHAR(20)  COLLATE TSQL
);

CREATE TABLE B_PRODUCT_MASTER (
    product_code      VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    product_name      NVARCHAR(100) COLLATE TSQL,
    pumbun            NVARCHAR(50)  COLLATE TSQL,   -- part (drawing) number
    culha_pumbun      NVARCHAR(50)  COLLATE TSQL,   -- customer's shipping part number
    eono              VARCHAR(20)   COLLATE TSQL,   -- revision
    type              NVARCHAR(20)  COLLATE TSQL,   -- 완제품 / 반제품 / 원자재
    product_type_code VARCHAR(10)   COLLATE TSQL,
    car_code          VARCHAR(20)   COLLATE TSQL,
    unit_code         VARCHAR(10)   COLLATE TSQL,
    standard          NVARCHAR(100) COLLATE TSQL,   -- 규격: the product standard
    palette_ea        NUMERIC(18,3),                -- pieces per box
    abc               VARCHAR(10)   COLLATE TSQL,
    use_yn            BIT
);
CREATE INDEX IX_B_PRODUCT_MASTER_car ON B_PRODUCT_MASTER (car_code);

CREATE TABLE B_PROCESS (
    process_code    VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    process_Name    NVARCHAR(50)  COLLATE TSQL
);

CREATE TABLE B_DEPT (
    dept_code       VARCHAR(10)   COLLATE TSQL NOT NULL PRIMARY KEY,
    dept_name       NVARCHAR(50)  COLLATE TSQL
);

CREATE TABLE B_EMPLOYEE (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    employee_no     VARCHAR(20)   COLLATE TSQL NOT NULL UNIQUE,
    employee_name   NVARCHAR(50)  COLLATE TSQL,
    dept_code       VARCHAR(10)   COLLATE TSQL,
    pwd             VARCHAR(20)   COLLATE TSQL,
    emp_power       VARCHAR(10)   COLLATE TSQL
);
CREATE INDEX IX_B_EMPLOYEE_dept ON B_EMPLOYEE (dept_code);

-- Machines. The panel computer serving a machine is recorded under both
-- spellings the screens use.
CREATE TABLE B_EQUIPMENT (
    equipment_code  VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    equipment_name  NVARCHAR(50)  COLLATE TSQL,
    process_code    VARCHAR(20)   COLLATE TSQL,
    ip_address      VARCHAR(40)   COLLATE TSQL,
    ipaddress       VARCHAR(40)   COLLATE TSQL
);
CREATE INDEX IX_B_EQUIPMENT_ipaddress ON B_EQUIPMENT (ipaddress);
CREATE INDEX IX_B_EQUIPMENT_ip_address ON B_EQUIPMENT (ip_address);

-- Which machine serves which process, and for which products it is set up.
CREATE TABLE B_EQUIPMENT_TIME (
    equipment_code  VARCHAR(20)   COLLATE TSQL,
    process_code    VARCHAR(20)   COLLATE TSQL,
    product_code    VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_B_EQUIPMENT_TIME_proc ON B_EQUIPMENT_TIME (process_code, equipment_code);
CREATE INDEX IX_B_EQUIPMENT_TIME_equip ON B_EQUIPMENT_TIME (equipment_code);

-- Bill of materials: a product's row (bom_code) is the parent of its
-- components' rows (high_bom_code = the parent's bom_code).
CREATE TABLE B_BOM (
    bom_code        VARCHAR(30)   COLLATE TSQL NOT NULL PRIMARY KEY,
    high_bom_code   VARCHAR(30)   COLLATE TSQL,
    product_code    VARCHAR(20)   COLLATE TSQL,
    usage           NUMERIC(18,4)
);
CREATE INDEX IX_B_BOM_product ON B_BOM (product_code);
CREATE INDEX IX_B_BOM_high ON B_BOM (high_bom_code);

CREATE TABLE B_BIGADONG (
    bigadong_code   VARCHAR(10)   COLLATE TSQL NOT NULL PRIMARY KEY,
    bigadong_name   NVARCHAR(50)  COLLATE TSQL
);

CREATE TABLE B_PROCESSBAD (
    ProcessBad_code VARCHAR(10)   COLLATE TSQL NOT NULL PRIMARY KEY,
    PROCESSBAD_NAME NVARCHAR(50)  COLLATE TSQL
);

-- Which defect kinds apply to which process.
CREATE TABLE B_PROCESSBAD1 (
    processbad_code VARCHAR(10)   COLLATE TSQL,
    process_code    VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_B_PROCESSBAD1_proc ON B_PROCESSBAD1 (process_code, processbad_code);

CREATE TABLE B_TESTLIST_TYPE (
    testlist_type_code VARCHAR(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    testlist_type_name NVARCHAR(50) COLLATE TSQL
);

CREATE TABLE B_TESTLIST (
    testlist_code      VARCHAR(10)  COLLATE TSQL NOT NULL PRIMARY KEY,
    testlist_name      NVARCHAR(50) COLLATE TSQL,
    testlist_type_code VARCHAR(10)  COLLATE TSQL
);

------------------------------------------------------------------------------
-- Sales orders and work orders (planned by the office, progressed here)
------------------------------------------------------------------------------

CREATE TABLE P_PRODUCT_SUJU (
    Manage_No       VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    Order_Date      VARCHAR(10)   COLLATE TSQL,
    customer_code   VARCHAR(20)   COLLATE TSQL,
    order_no        VARCHAR(30)   COLLATE TSQL,
    Job_Order_No    VARCHAR(30)   COLLATE TSQL,
    Project_Code    VARCHAR(30)   COLLATE TSQL,
    Project_Name    NVARCHAR(100) COLLATE TSQL,
    Demand_su       NUMERIC(18,3)                  -- requested quantity
);
CREATE INDEX IX_P_PRODUCT_SUJU_job ON P_PRODUCT_SUJU (Job_Order_No);

-- One row per work order (customer edition), or per job in the single-table
-- model of the 22-inch screen (PROD_NO = job number of the day, SEQ = PROD_NO
-- followed by 1). Status end_yn: '1' not started, '2' in progress, '3' done.
-- QTY defaults to 0: the list divides it by the ordered quantity, and a Null
-- there would hide a freshly planned order from the terminal.
CREATE TABLE B_JAKUPJISI_MASTER (
    SEQ             VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    PROD_NO         VARCHAR(20)   COLLATE TSQL,
    Manage_No       VARCHAR(20)   COLLATE TSQL,
    product_code    VARCHAR(20)   COLLATE TSQL,
    cproduct_code   VARCHAR(20)   COLLATE TSQL,
    PRODUCT_NAME    NVARCHAR(100) COLLATE TSQL,
    pumbun          NVARCHAR(50)  COLLATE TSQL,
    Model_Code      NVARCHAR(50)  COLLATE TSQL,
    unit_code       VARCHAR(10)   COLLATE TSQL,
    process_code    VARCHAR(20)   COLLATE TSQL,
    equipment_code  VARCHAR(20)   COLLATE TSQL,
    Jisi_Date       VARCHAR(10)   COLLATE TSQL,
    jisi_time       VARCHAR(10)   COLLATE TSQL,
    Nabgi_Date      VARCHAR(10)   COLLATE TSQL,    -- due date
    Plan_Qty        NUMERIC(18,3),
    order_qty       NUMERIC(18,3),
    QTY             NUMERIC(18,3) DEFAULT 0,
    Bad_Qty         NUMERIC(18,3),
    EMPLOYEE_Su     INT,
    EMPLOYEE_No     VARCHAR(20)   COLLATE TSQL,
    employee        NVARCHAR(50)  COLLATE TSQL,
    Bom_Code        VARCHAR(30)   COLLATE TSQL,
    palette_code    VARCHAR(20)   COLLATE TSQL,
    juya_gubun      VARCHAR(1)    COLLATE TSQL,    -- '1' day, '0' night
    sunbun          VARCHAR(10)   COLLATE TSQL,
    Last_No         INT,                            -- last step's order + 1
    bigo            NVARCHAR(200) COLLATE TSQL,
    end_yn          VARCHAR(1)    COLLATE TSQL,
    end_date        VARCHAR(10)   COLLATE TSQL,
    last_date       VARCHAR(10)   COLLATE TSQL,
    last_time       VARCHAR(10)   COLLATE TSQL,
    user_id         VARCHAR(20)   COLLATE TSQL
);
-- The open-order list: everything not completed plus what was completed today,
-- in work-order order. Its status test (end_yn <> '3') cannot seek, so the list
-- walks this index in SEQ order and skips years of completed orders on the
-- index entries alone, without reading their rows.
CREATE INDEX IX_B_JAKUPJISI_MASTER_list ON B_JAKUPJISI_MASTER (SEQ, end_yn, end_date, order_qty);
CREATE INDEX IX_B_JAKUPJISI_MASTER_end ON B_JAKUPJISI_MASTER (end_yn, end_date);
CREATE INDEX IX_B_JAKUPJISI_MASTER_manage ON B_JAKUPJISI_MASTER (Manage_No);
CREATE INDEX IX_B_JAKUPJISI_MASTER_prodno ON B_JAKUPJISI_MASTER (PROD_NO);
CREATE INDEX IX_B_JAKUPJISI_MASTER_jisi ON B_JAKUPJISI_MASTER (Jisi_Date);
CREATE INDEX IX_B_JAKUPJISI_MASTER_equip ON B_JAKUPJISI_MASTER (equipment_code, end_yn);

-- One row per step (one process) of a work order.
CREATE TABLE B_JAKUPJISI_MASTER_SUB (
    SEQ_SUB         VARCHAR(20)   COLLATE TSQL NOT NULL PRIMARY KEY,
    SEQ             VARCHAR(20)   COLLATE TSQL,
    Jakup_Sun       INT,                            -- order of the step in its work order
    PRODUCT_CODE    VARCHAR(20)   COLLATE TSQL,
    process_code    VARCHAR(20)   COLLATE TSQL,
    equipment_code  VARCHAR(20)   COLLATE TSQL,
    Jisi_Date       VARCHAR(10)   COLLATE TSQL,
    Wan_date        VARCHAR(10)   COLLATE TSQL,    -- planned completion
    Progress        NUMERIC(18,3),                  -- target quantity
    ORDER_QTY       NUMERIC(18,3),
    qty             NUMERIC(18,3),                  -- good quantity so far
    Wan_Yn          NVARCHAR(2)   COLLATE TSQL,    -- '완' when the step yields the finished product
    EMPLOYEE_Su     INT,
    employee_No     VARCHAR(20)   COLLATE TSQL,
    END_YN          VARCHAR(1)    COLLATE TSQL,
    end_date        VARCHAR(10)   COLLATE TSQL
);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_seq ON B_JAKUPJISI_MASTER_SUB (SEQ, Jakup_Sun);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_equip ON B_JAKUPJISI_MASTER_SUB (equipment_code, END_YN);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_end ON B_JAKUPJISI_MASTER_SUB (END_YN, Jisi_Date);
-- A process's steps, and a machine's steps in its process, each in step
-- order with what the list of open steps asks of them: a process or machine
-- button reads its own steps without a sort, where the planner otherwise
-- read every step ever made in step order to spare one.
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_process ON B_JAKUPJISI_MASTER_SUB (process_code, equipment_code, SEQ_SUB, Jakup_Sun, END_YN, end_date);
CREATE INDEX IX_B_JAKUPJISI_MASTER_SUB_process_seq ON B_JAKUPJISI_MASTER_SUB (process_code, SEQ_SUB, Jakup_Sun, END_YN, end_date);

------------------------------------------------------------------------------
-- Production records, workers, downtime, defects
------------------------------------------------------------------------------

-- One row per started step run. Op_Seq_sub is the record number ("yyyymmdd"
-- and a serial of the day); it is unique, so two terminals that computed the
-- same number cannot both insert it: the second start fails and is reported.
CREATE TABLE P_SANGSAN_MASTER (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_no         VARCHAR(20)   COLLATE TSQL,
    Seq             VARCHAR(20)   COLLATE TSQL,
    Seq_Sub         VARCHAR(20)   COLLATE TSQL,
    Op_Seq          VARCHAR(20)   COLLATE TSQL,
    Op_Seq_sub      VARCHAR(20)   COLLATE TSQL NOT NULL UNIQUE,
    Process_Code    VARCHAR(20)   COLLATE TSQL,
    Equipment_Code  VARCHAR(20)   COLLATE TSQL,
    Product_Code    VARCHAR(20)   COLLATE TSQL,
    JisiQty         NUMERIC(18,3),
    Qty             NUMERIC(18,3),
    Bad_Qty         NUMERIC(18,3),
    Sdate           VARCHAR(10)   COLLATE TSQL,
    Edate           VARCHAR(10)   COLLATE TSQL,
    Stime           VARCHAR(10)   COLLATE TSQL,
    Etime           VARCHAR(10)   COLLATE TSQL,
    Min             INT,                            -- worked minutes
    Pause_check     BIT,
    Pause_Stime     DATETIME,                       -- server time the pending pause began
    Pause_time      INT,                            -- closed pauses, whole minutes
    JISI_DATE       VARCHAR(10)   COLLATE TSQL,
    jakup_Date      VARCHAR(10)   COLLATE TSQL,
    employee_Su     INT,
    employee_No     VARCHAR(20)   COLLATE TSQL,
    EMPLOYEE_No2    VARCHAR(20)   COLLATE TSQL,
    lot_no          VARCHAR(50)   COLLATE TSQL,
    Last_date       VARCHAR(10)   COLLATE TSQL,
    Last_time       VARCHAR(10)   COLLATE TSQL,
    User_id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_P_SANGSAN_MASTER_seqsub ON P_SANGSAN_MASTER (Seq_Sub);
CREATE INDEX IX_P_SANGSAN_MASTER_seq ON P_SANGSAN_MASTER (Seq);
CREATE INDEX IX_P_SANGSAN_MASTER_opseq ON P_SANGSAN_MASTER (Op_Seq);
CREATE INDEX IX_P_SANGSAN_MASTER_jakup ON P_SANGSAN_MASTER (jakup_Date);
CREATE INDEX IX_P_SANGSAN_MASTER_jisi ON P_SANGSAN_MASTER (JISI_DATE);

-- Worker stints on a step. Idx is the stint's position in the step's list
-- (1, 2, ...), written by the terminal, not an identity: every step counts
-- from 1, so it is unique only together with Seq_sub.
CREATE TABLE P_SANGSAN_USER (
    Idx             INT NOT NULL,
    Seq             VARCHAR(20)   COLLATE TSQL,
    Seq_sub         VARCHAR(20)   COLLATE TSQL,
    employee_no     VARCHAR(20)   COLLATE TSQL,
    SDate           VARCHAR(10)   COLLATE TSQL,
    Stime           VARCHAR(10)   COLLATE TSQL,
    EDate           VARCHAR(10)   COLLATE TSQL,
    ETime           VARCHAR(10)   COLLATE TSQL,
    TotalTime       INT                             -- minutes worked
);
CREATE INDEX IX_P_SANGSAN_USER_step ON P_SANGSAN_USER (Seq_sub, Idx);

-- Downtime minutes per step (Op_seq_sub holds the step number) and reason.
CREATE TABLE P_BIGADONG (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No         VARCHAR(20)   COLLATE TSQL,
    Seq             VARCHAR(20)   COLLATE TSQL,
    Op_seq          VARCHAR(20)   COLLATE TSQL,
    Op_seq_sub      VARCHAR(20)   COLLATE TSQL,
    bigadong_code   VARCHAR(10)   COLLATE TSQL,
    employee_su     INT,
    Min             INT,
    EquipMent_Code  VARCHAR(20)   COLLATE TSQL,
    Bigo            NVARCHAR(200) COLLATE TSQL,
    Biga_date       VARCHAR(10)   COLLATE TSQL,
    Stime           VARCHAR(20)   COLLATE TSQL,
    Etime           VARCHAR(20)   COLLATE TSQL,
    Last_Date       VARCHAR(10)   COLLATE TSQL,
    Last_Time       VARCHAR(10)   COLLATE TSQL,
    User_Id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_P_BIGADONG_step ON P_BIGADONG (Op_seq_sub, bigadong_code);
CREATE INDEX IX_P_BIGADONG_date ON P_BIGADONG (Biga_date);

-- Bad quantities per production record and defect kind.
CREATE TABLE P_BADQTY (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    Prod_No         VARCHAR(20)   COLLATE TSQL,
    Seq             VARCHAR(20)   COLLATE TSQL,
    Op_seq          VARCHAR(20)   COLLATE TSQL,
    Op_seq_sub      VARCHAR(20)   COLLATE TSQL,
    ProcessBad_code VARCHAR(10)   COLLATE TSQL,
    Bad_Qty         NUMERIC(18,3),
    Process_Code    VARCHAR(20)   COLLATE TSQL,
    EquipMent_Code  VARCHAR(20)   COLLATE TSQL,
    Bigo            NVARCHAR(200) COLLATE TSQL,
    Product_code    VARCHAR(20)   COLLATE TSQL,
    Employee_no     VARCHAR(20)   COLLATE TSQL,
    Last_Date       VARCHAR(10)   COLLATE TSQL,
    Last_Time       VARCHAR(10)   COLLATE TSQL,
    User_Id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_P_BADQTY_rec ON P_BADQTY (Op_seq_sub, ProcessBad_code);

------------------------------------------------------------------------------
-- Stock ledgers and lots
------------------------------------------------------------------------------

-- Work in process: one row per movement; JEGO_SU is the product's running
-- balance after it. idx orders the movements of a day.
CREATE TABLE S_PRODUCT_STORE (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    PRODUCT_CODE    VARCHAR(20)   COLLATE TSQL,
    REG_DATE        VARCHAR(10)   COLLATE TSQL,
    CULGO_TYPE      NVARCHAR(20)  COLLATE TSQL,
    IPGO_NO         VARCHAR(20)   COLLATE TSQL,
    IPGO_NO_SUB     VARCHAR(20)   COLLATE TSQL,
    IPGO_SU         NUMERIC(18,3),
    culgo_no        VARCHAR(20)   COLLATE TSQL,
    culgo_no_sub    VARCHAR(20)   COLLATE TSQL,
    culgo_su        NUMERIC(18,3),
    lot_no          VARCHAR(50)   COLLATE TSQL,
    JEGO_SU         NUMERIC(18,3),
    last_date       VARCHAR(10)   COLLATE TSQL,
    last_time       VARCHAR(10)   COLLATE TSQL,
    user_id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_S_PRODUCT_STORE_date ON S_PRODUCT_STORE (PRODUCT_CODE, REG_DATE);
CREATE INDEX IX_S_PRODUCT_STORE_lot ON S_PRODUCT_STORE (PRODUCT_CODE, lot_no);

-- Finished products, same layout.
CREATE TABLE P_PRODUCT_STORE (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    PRODUCT_CODE    VARCHAR(20)   COLLATE TSQL,
    REG_DATE        VARCHAR(10)   COLLATE TSQL,
    CULGO_TYPE      NVARCHAR(20)  COLLATE TSQL,
    IPGO_NO         VARCHAR(20)   COLLATE TSQL,
    IPGO_NO_SUB     VARCHAR(20)   COLLATE TSQL,
    IPGO_SU         NUMERIC(18,3),
    culgo_no        VARCHAR(20)   COLLATE TSQL,
    culgo_no_sub    VARCHAR(20)   COLLATE TSQL,
    culgo_su        NUMERIC(18,3),
    lot_no          VARCHAR(50)   COLLATE TSQL,
    JEGO_SU         NUMERIC(18,3),
    last_date       VARCHAR(10)   COLLATE TSQL,
    last_time       VARCHAR(10)   COLLATE TSQL,
    user_id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_P_PRODUCT_STORE_date ON P_PRODUCT_STORE (PRODUCT_CODE, REG_DATE);
CREATE INDEX IX_P_PRODUCT_STORE_lot ON P_PRODUCT_STORE (PRODUCT_CODE, lot_no);

-- Finished-product receipts.
CREATE TABLE P_PRODUCT_IPGO (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    ipgo_no         VARCHAR(20)   COLLATE TSQL,
    ipgo_no_sub     VARCHAR(20)   COLLATE TSQL,
    ipgo_date       VARCHAR(10)   COLLATE TSQL,
    product_code    VARCHAR(20)   COLLATE TSQL,
    lot_no          VARCHAR(50)   COLLATE TSQL,
    operation_no_sub VARCHAR(20)  COLLATE TSQL,
    ipgo_su         NUMERIC(18,3),
    palette_su      NUMERIC(18,3),
    ipgo_price      NUMERIC(18,2),
    ipgo_price_sum  NUMERIC(18,2),
    bigo            NVARCHAR(200) COLLATE TSQL,
    employee_no     VARCHAR(20)   COLLATE TSQL,
    last_date       VARCHAR(10)   COLLATE TSQL,
    last_time       VARCHAR(10)   COLLATE TSQL,
    user_id         VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_P_PRODUCT_IPGO_rec ON P_PRODUCT_IPGO (ipgo_no_sub);
CREATE INDEX IX_P_PRODUCT_IPGO_product ON P_PRODUCT_IPGO (product_code, ipgo_date);

-- Which input lots went into which output lot.
CREATE TABLE S_LOT_HISTORY (
    idx                 INTEGER PRIMARY KEY AUTOINCREMENT,
    ipgo_no_sub         VARCHAR(20)   COLLATE TSQL,
    ipgo_product_code   VARCHAR(20)   COLLATE TSQL,
    culgo_no_sub        VARCHAR(20)   COLLATE TSQL,
    culgo_product_code  VARCHAR(20)   COLLATE TSQL,
    lot_no              VARCHAR(50)   COLLATE TSQL,
    culgo_lot_no        VARCHAR(50)   COLLATE TSQL,
    process_code        VARCHAR(20)   COLLATE TSQL,
    equipment_code      VARCHAR(20)   COLLATE TSQL,
    reg_date            VARCHAR(10)   COLLATE TSQL
);
CREATE INDEX IX_S_LOT_HISTORY_rec ON S_LOT_HISTORY (ipgo_no_sub);
CREATE INDEX IX_S_LOT_HISTORY_lot ON S_LOT_HISTORY (lot_no);
CREATE INDEX IX_S_LOT_HISTORY_input ON S_LOT_HISTORY (culgo_lot_no);

-- Material receipts by lot (incoming inspection side).
CREATE TABLE M_MATERIAL_IPHA (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    product_code    VARCHAR(20)   COLLATE TSQL,
    lot_no          VARCHAR(50)   COLLATE TSQL,
    ipha_date       VARCHAR(10)   COLLATE TSQL,
    ipha_su         NUMERIC(18,3)
);
CREATE INDEX IX_M_MATERIAL_IPHA_lot ON M_MATERIAL_IPHA (product_code, lot_no);

-- Box barcode numbers of a production date.
CREATE TABLE S_BARCODE (
    idx             INTEGER PRIMARY KEY AUTOINCREMENT,
    barcode_seq     VARCHAR(20)   COLLATE TSQL,
    p_date          VARCHAR(10)   COLLATE TSQL
);
CREATE INDEX IX_S_BARCODE_date ON S_BARCODE (p_date);

-- Work table of the route-sheet report: one row holds two sheets.
CREATE TABLE S_DATAREPORT1 (
    idx             INT,
    Process_name    NVARCHAR(50)  COLLATE TSQL,
    Process_name2   NVARCHAR(50)  COLLATE TSQL,
    Car_Name        NVARCHAR(60)  COLLATE TSQL,
    Car_Name2       NVARCHAR(60)  COLLATE TSQL,
    Car_Name3       NVARCHAR(60)  COLLATE TSQL,
    Qty             NVARCHAR(30)  COLLATE TSQL,
    Qty2            NVARCHAR(30)  COLLATE TSQL,
    Palette_ea      NVARCHAR(30)  COLLATE TSQL,
    Palette_ea2     NVARCHAR(30)  COLLATE TSQL,
    Jakup_Date      NVARCHAR(30)  COLLATE TSQL,
    Jakup_Date2     NVARCHAR(30)  COLLATE TSQL,
    Product_code    NVARCHAR(30)  COLLATE TSQL,
    Product_code2   NVARCHAR(30)  COLLATE TSQL,
    Pumbun          NVARCHAR(50)  COLLATE TSQL,
    Pumbun2         NVARCHAR(50)  COLLATE TSQL,
    Product_name    NVARCHAR(100) COLLATE TSQL,
    Product_name2   NVARCHAR(100) COLLATE TSQL,
    Lot_no          NVARCHAR(50)  COLLATE TSQL,
    Lot_no2         NVARCHAR(50)  COLLATE TSQL,
    BarCode         NVARCHAR(40)  COLLATE TSQL,
    BarCode2        NVARCHAR(40)  COLLATE TSQL,
    employee_name   NVARCHAR(50)  COLLATE TSQL,
    employee_name2  NVARCHAR(50)  COLLATE TSQL,
    Bigo            NVARCHAR(200) COLLATE TSQL,
    Bigo2           NVARCHAR(200) COLLATE TSQL,
    op_seq_sub      NVARCHAR(20)  COLLATE TSQL,
    op_seq_sub2     NVARCHAR(20)  COLLATE TSQL
);
CREATE INDEX IX_S_DATAREPORT1_idx ON S_DATAREPORT1 (idx);

------------------------------------------------------------------------------
-- Quality records
------------------------------------------------------------------------------

-- Inspection standard of a product (only reg_yn '1' standards are used).
CREATE TABLE Q_CHOJUNGJONGTEST_STD (
    process_test_num VARCHAR(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    product_code     VARCHAR(20)  COLLATE TSQL,
    reg_yn           VARCHAR(1)   COLLATE TSQL,
    path             NVARCHAR(260) COLLATE TSQL    -- product picture on the file server
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_product ON Q_CHOJUNGJONGTEST_STD (product_code);

-- Items of a standard. The limits are texts: an item may have one limit or
-- none (visual checks).
CREATE TABLE Q_CHOJUNGJONGTEST_STD_SUB (
    process_test_num_sub VARCHAR(20)  COLLATE TSQL NOT NULL PRIMARY KEY,
    process_test_num     VARCHAR(20)  COLLATE TSQL,
    testlist_code        VARCHAR(10)  COLLATE TSQL,
    spec_std             NVARCHAR(200) COLLATE TSQL,
    spec_min             VARCHAR(20)  COLLATE TSQL,
    spec_max             VARCHAR(20)  COLLATE TSQL,
    spec_unit            NVARCHAR(20) COLLATE TSQL,
    process_test_gu      NVARCHAR(50) COLLATE TSQL,
    process_siryo_su     INT,
    sortby               INT
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_STD_SUB_std ON Q_CHOJUNGJONGTEST_STD_SUB (process_test_num, sortby);

-- Self-inspection result header: one per product, shift and work order.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT (
    prod_no             VARCHAR(20)   COLLATE TSQL,
    seq                 VARCHAR(20)   COLLATE TSQL,
    product_code        VARCHAR(20)   COLLATE TSQL,
    process_test_num    VARCHAR(20)   COLLATE TSQL,
    process_test_check  VARCHAR(1)    COLLATE TSQL,
    process_test_result VARCHAR(1)    COLLATE TSQL,
    process_test_select VARCHAR(1)    COLLATE TSQL,
    process_test_su     NUMERIC(18,3),
    process_tester_id   VARCHAR(20)   COLLATE TSQL,
    lot_no              VARCHAR(50)   COLLATE TSQL,
    process_test_date   VARCHAR(10)   COLLATE TSQL,
    process_pass_su     NUMERIC(18,3),
    process_bad_su      NUMERIC(18,3),
    process_num         VARCHAR(20)   COLLATE TSQL,
    process_juya        INT,                        -- 1 day shift, 0 night
    bigo                NVARCHAR(200) COLLATE TSQL,
    last_date           VARCHAR(10)   COLLATE TSQL,
    last_time           VARCHAR(10)   COLLATE TSQL,
    user_id             VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_key ON Q_CHOJUNGJONGTEST_RESULT (product_code, process_juya, seq);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_num ON Q_CHOJUNGJONGTEST_RESULT (process_test_date, process_num);

-- Self-inspection result lines: one per item line, work order and shift.
CREATE TABLE Q_CHOJUNGJONGTEST_RESULT_SUB (
    seq                     VARCHAR(20)   COLLATE TSQL,
    process_test_num        VARCHAR(20)   COLLATE TSQL,
    process_test_num_sub    VARCHAR(20)   COLLATE TSQL,
    process_test_date       VARCHAR(10)   COLLATE TSQL,
    product_code            VARCHAR(20)   COLLATE TSQL,
    process_num             VARCHAR(20)   COLLATE TSQL,
    x1                      NVARCHAR(50)  COLLATE TSQL,
    x2                      NVARCHAR(50)  COLLATE TSQL,
    x3                      NVARCHAR(50)  COLLATE TSQL,
    x4                      NVARCHAR(50)  COLLATE TSQL,
    x5                      NVARCHAR(50)  COLLATE TSQL,
    x6                      NVARCHAR(50)  COLLATE TSQL,
    x7                      NVARCHAR(50)  COLLATE TSQL,
    x8                      NVARCHAR(50)  COLLATE TSQL,
    x9                      NVARCHAR(50)  COLLATE TSQL,
    process_check           NVARCHAR(50)  COLLATE TSQL,
    process_test_result_sub NVARCHAR(20)  COLLATE TSQL,
    process_juya            INT,
    contents_sub            NVARCHAR(200) COLLATE TSQL,
    last_date               VARCHAR(10)   COLLATE TSQL,
    last_time               VARCHAR(10)   COLLATE TSQL,
    time                    VARCHAR(10)   COLLATE TSQL,
    user_id                 VARCHAR(20)   COLLATE TSQL
);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_line ON Q_CHOJUNGJONGTEST_RESULT_SUB (process_test_num_sub, process_num, seq);
CREATE INDEX IX_Q_CHOJUNGJONGTEST_RESULT_SUB_key ON Q_CHOJUNGJONGTEST_RESULT_SUB (product_code, process_juya, seq);

-- Moulding conditions of a work order (op_seq_sub holds the work-order
-- number) on a date. Readings are numbers; NULL where none was taken.
CREATE TABLE Q_MOLDTEST_RESULT (
    op_seq_sub      VARCHAR(20)   COLLATE TSQL,
    product_code    VARCHAR(20)   COLLATE TSQL,
    test_date       VARCHAR(10)   COLLATE TSQL,
    cylinder1 NUMERIC(18,3), cylinder2 NUMERIC(18,3), cylinder3 NUMERIC(18,3), cylinder4 NUMERIC(18,3), cylinder5 NUMERIC(18,3),
    sacul1 NUMERIC(18,3), sacul2 NUMERIC(18,3), sacul3 NUMERIC(18,3), sacul4 NUMERIC(18,3), sacul5 NUMERIC(18,3),
    speed1 NUMERIC(18,3), speed2 NUMERIC(18,3), speed3 NUMERIC(18,3), speed4 NUMERIC(18,3), speed5 NUMERIC(18,3),
    mm1 NUMERIC(18,3), mm2 NUMERIC(18,3), mm3 NUMERIC(18,3), mm4 NUMERIC(18,3), mm5 NUMERIC(18,3),
    time_s_ju NUMERIC(18,3), time_s_ya NUMERIC(18,3),
    time_n_ju NUMERIC(18,3), time_n_ya NUMERIC(18,3),
    time_h_ju NUMERIC(18,3), time_h_ya NUMERIC(18,3),
    cv_ju1 NUMERIC(18,3), cv_ju2 NUMERIC(18,3), cv_ju3 NUMERIC(18,3),
    cv_ya1 NUMERIC(18,3), cv_ya2 NUMERIC(18,3), cv_ya3 NUMERIC(18,3),
    shot_ju1 NUMERIC(18,3), shot_ju2 NUMERIC(18,3), shot_ju3 NUMERIC(18,3),
    shot_ya1 NUMERIC(18,3), shot_ya2 NUMERIC(18,3), shot_ya3 NUMERIC(18,3),
    gadong_ju1 NUMERIC(18,3), gadong_ju2 NUMERIC(18,3), gadong_ju3 NUMERIC(18,3),
    gadong_ya1 NUMERIC(18,3), gadong_ya2 NUMERIC(18,3), gadong_ya3 NUMERIC(18,3)
);
CREATE INDEX IX_Q_MOLDTEST_RESULT_key ON Q_MOLDTEST_RESULT (op_seq_sub, test_date);
