-- The master database of the tax authority: four tables and their rows.
-- Text columns compare without regard to case, as the students expect from the exercises.
-- No foreign-key constraints: the exercises delete salaries, persons and areas that others
-- still refer to.

BEGIN TRANSACTION;

CREATE TABLE tblCompany (
    CId INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE
);

CREATE TABLE tblSalary (
    Income INTEGER,
    Year INTEGER,
    CId INTEGER,
    PId INTEGER
);

CREATE TABLE tblPerson (
    PId INTEGER PRIMARY KEY AUTOINCREMENT,
    FName TEXT COLLATE NOCASE,
    LName TEXT COLLATE NOCASE,
    MarriedTo INTEGER,
    TId INTEGER,
    LastRaid DATE
);

CREATE TABLE tblTaxArea (
    TId INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE,
    Tax INTEGER
);

-- No name may contain "SQL": an exercise deletes every such company after another adds one.
INSERT INTO tblCompany (CId, Name) VALUES
    (1, 'Nordic Power Ltd'),
    (2, 'Cayman Joke'),
    (3, 'No Tax'),
    (4, 'Prince'),
    (5, 'Atlantic Trading'),
    (6, 'Steel Works'),
    (7, 'Nordic Steel'),
    (8, 'Highland Timber'),
    (9, 'Alpine Shipping'),
    (10, 'Sheffield Steel'),
    (11, 'Dover Harbour');

-- Jersey and Sark are added by the exercises themselves.
INSERT INTO tblTaxArea (TId, Name, Tax) VALUES
    (1, 'London', 40),
    (2, 'Manchester', 35),
    (3, 'Edinburgh', 32),
    (4, 'Cardiff', 30),
    (5, 'Dublin', 27),
    (6, 'Guernsey', 20),
    (7, 'Isle of Man', 18),
    (8, 'Gibraltar', 15);

-- Person 3 has two wives; nobody is called Burke (an exercise adds and removes him).
INSERT INTO tblPerson (PId, FName, LName, MarriedTo, TId, LastRaid) VALUES
    (1, 'John', 'Smith', 2, 1, '1998-03-14'),
    (2, 'Mary', 'Smith', 1, 1, NULL),
    (3, 'George', 'Stuart', 4, 2, '1999-11-02'),
    (4, 'Anna', 'Tudor', 3, 1, '2000-06-21'),
    (5, 'Margaret', 'Hart', 3, 3, NULL),
    (6, 'Anna', 'Ferguson', NULL, 5, NULL),
    (7, 'William', 'Brown', 8, 4, '2001-09-30'),
    (8, 'Elizabeth', 'Brown', 7, 4, '2001-09-30'),
    (9, 'James', 'Lockhart', NULL, 3, '2002-01-15'),
    (10, 'Charles', 'Wright', NULL, 1, NULL),
    (11, 'Sophie', 'Martin', 12, 6, '1997-04-08'),
    (12, 'Pierre', 'Martin', 11, 6, NULL),
    (13, 'Henrik', 'Larsen', NULL, 8, '2000-02-29'),
    (14, 'Emily', 'Clarke', 15, 7, NULL),
    (15, 'David', 'Clarke', 14, 7, '2002-10-05'),
    (16, 'Oliver', 'Bennett', NULL, 2, NULL),
    (17, 'Robert', 'Campbell', NULL, 1, '1996-12-01');

INSERT INTO tblSalary (Income, Year, CId, PId) VALUES
    (24500, 2000, 1, 1),
    (6200, 2000, 3, 3),
    (18000, 2000, 2, 3),
    (7000, 2000, 2, 4),
    (5400, 2000, 3, 10),
    (31000, 2000, 6, 7),
    (12500, 2000, 5, 9),
    (9800, 2000, 4, 11),
    (15200, 2000, 7, 13),
    (4300, 2000, 8, 16),
    (21000, 2000, 1, 15),
    (8700, 2000, 10, 17),
    (25800, 2001, 1, 1),
    (19500, 2001, 2, 3),
    (7000, 2001, 3, 4),
    (6800, 2001, 3, 5),
    (32500, 2001, 6, 7),
    (13100, 2001, 5, 9),
    (10200, 2001, 4, 11),
    (3900, 2001, 9, 12),
    (16000, 2001, 7, 13),
    (22400, 2001, 1, 15),
    (11300, 2001, 11, 14),
    (26900, 2002, 1, 1),
    (20500, 2002, 2, 3),
    (7600, 2002, 4, 4),
    (34000, 2002, 6, 7),
    (6500, 2002, 5, 8),
    (13900, 2002, 5, 9),
    (10800, 2002, 4, 11),
    (4800, 2002, 9, 12),
    (17200, 2002, 10, 13),
    (23900, 2002, 1, 15),
    (12000, 2002, 11, 14),
    (5900, 2002, 8, 17),
    (9100, 2002, 3, 6);

COMMIT;
