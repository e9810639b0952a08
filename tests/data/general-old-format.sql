-- A general database of an early version: the version row alone, a few preference columns with
-- the font size spelt "baseFontSize", the tables of composite accounts, a share list in lower case
-- with the column "DerniereCotation" gone but no average of bought quantities, and none of the
-- later tables (fiscal months, currencies, exchanges, quotes, VAT classes, transaction numbers).
CREATE TABLE Versions (Version CHAR(6) UNIQUE NOT NULL);
INSERT INTO Versions VALUES ('1.9000');
CREATE TABLE Preferences (SeparatorComma CHAR(1), DateYYYYMMDD INT, DaysInAdvance INT,
  DisplayAntiVirusMessage CHAR(1), baseFontSize INT);
INSERT INTO Preferences VALUES ('Y', 1, 15, 'N', 11);
CREATE TABLE CompositeAccounts (CompositeAccount CHAR(64) UNIQUE NOT NULL);
CREATE TABLE CompositeCategories (CompositeCategorie CHAR(64) UNIQUE NOT NULL);
CREATE TABLE CompositeTiers (CompositeTier CHAR(64) UNIQUE NOT NULL);
CREATE TABLE Titres (Nom CHAR(32) UNIQUE NOT NULL, CodeISIN CHAR(16), Nombre INT, PAMP DOUBLE);
INSERT INTO Titres VALUES ('total sa', 'FR0000120271', 0, 0), ('air liquide', 'FR0000120073', 0, 0);
