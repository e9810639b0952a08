-- The book of OldFormatsTest in the oldest yearly format: the third party of a transaction in a
-- column "Tiers", instrument flags "CheckingPro" and "LifeInsurance" without a blank, no Nature,
-- ledger number or detail note, pending rows with a card number, third parties without one,
-- accounts with a single statement day and no limit, currency or fiscal months, no Loan type,
-- share costs as floating numbers and a dividend's amount in its note, the five former
-- instrument names, a booking date written day first, a value update dated 31 December, and the
-- items of expense notes in a table of their own.
CREATE TABLE Banks (Name TEXT UNIQUE NOT NULL);
CREATE TABLE Budget (Categorie TEXT, Montant INT, DebitCredit TEXT);
CREATE TABLE Categories (Categorie TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeAccounts (CompositeAccount TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeCategories (CompositeCategorie TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeTiers (CompositeTier TEXT UNIQUE NOT NULL);
CREATE TABLE ComptesCourants (Compte TEXT UNIQUE NOT NULL, SoldeInitial INT, CardCutoffDay TEXT,
  CardDebitDay TEXT, RANK INT, Type TEXT, Etablissement TEXT, NumeroDeCompte TEXT, SoldeReel TEXT,
  Modifiable TEXT, Matched TEXT, JourReleve TEXT, RankInstrument INT DEFAULT '1',
  RankDateOperation INT DEFAULT '2', RankMontant INT DEFAULT '3', MajLifeInsurance TEXT,
  RankDateComptabilisation INT DEFAULT '0');
CREATE TABLE ComptesTitres (Compte TEXT UNIQUE NOT NULL, Etablissement TEXT, NumeroDeCompte TEXT,
  Matched TEXT, Type TEXT, Modifiable TEXT, Rank INT, CompteAssocie TEXT, DerniereEvaluation INT,
  DateDerniereEvaluationJJMMAAAA TEXT);
CREATE TABLE ComptesConsolides (CompteConsolide TEXT UNIQUE NOT NULL, RankDateOperation INT DEFAULT '0',
  RankDateComptabilisation INT DEFAULT '1', RankInstrument INT DEFAULT '2', RankMontant INT DEFAULT '3');
CREATE TABLE DBTerms (en TEXT UNIQUE NOT NULL, fr TEXT);
CREATE TABLE Instruments (Instrument TEXT UNIQUE NOT NULL, Sens TEXT, Display TEXT, Checking TEXT,
  CheckingPro TEXT, LifeInsurance TEXT, Savings TEXT, Stocks TEXT);
CREATE TABLE Mouvements (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateComptabilisation DATE,
  DateOperation DATE, Instrument CHAR(12), Tiers CHAR(32), DebitCredit CHAR(6), Montant INT,
  Categorie CHAR(32), Rapprochement CHAR(3), Note CHAR(32));
CREATE TABLE MouvementsEnAttente (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateComptabilisation DATE,
  DateOperation DATE, Instrument CHAR(12), Tiers CHAR(32), DebitCredit CHAR(6), Montant INT,
  Categorie CHAR(32), Rapprochement CHAR(3), Note CHAR(32), NCarte INT);
CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateOperation DATE,
  Operation CHAR(16), Titre CHAR(32), Nombre INT, CoutTitres DOUBLE, Frais DOUBLE, Cours DOUBLE,
  Categorie CHAR(32), Rapprochement CHAR(1), Note CHAR(32));
CREATE TABLE MouvementsType (Tiers TEXT, Instrument TEXT, Categorie TEXT, Banque TEXT);
CREATE TABLE PresentationReleve (Compte TEXT, Instrument TEXT, Rank INT);
CREATE TABLE QuickenTransactionCodes (CodeQuicken TEXT UNIQUE NOT NULL, CodeQX TEXT);
CREATE TABLE Tiers (Tier TEXT UNIQUE NOT NULL, InfoDivers TEXT);
CREATE TABLE TousLesComptes (Compte TEXT, Type TEXT, Rank INT);
CREATE TABLE TypesDeCompte (TypeDeCompte TEXT UNIQUE NOT NULL);
CREATE TABLE DetailNoteDeFrais (Ordinal INT, Note TEXT);

INSERT INTO TypesDeCompte VALUES ('Checking'), ('Checking Pro'), ('Savings'), ('Life Insurance'), ('Stocks');

INSERT INTO ComptesCourants (Compte, SoldeInitial, CardCutoffDay, CardDebitDay, RANK, Type, SoldeReel,
  Modifiable, Matched, JourReleve) VALUES
  ('Compte joint', 100000, '0', '0', 0, 'Checking', 'Y', 'Y', 'N', '15'),
  ('Livret d''Anaïs', 50000, '0', '0', 1, 'Savings', 'Y', 'Y', 'N', '99'),
  ('Assurance vie', 0, '0', '0', 2, 'Life Insurance', 'Y', 'Y', 'N', '');
INSERT INTO ComptesTitres (Compte, Type, Modifiable, Matched, Rank, CompteAssocie) VALUES
  ('PEA', 'Stocks', 'Y', 'N', 3, 'Compte joint');
INSERT INTO TousLesComptes VALUES ('Compte joint', 'Checking', 0), ('Livret d''Anaïs', 'Savings', 1),
  ('Assurance vie', 'Life Insurance', 2), ('PEA', 'Stocks', 3);

INSERT INTO Instruments VALUES
  ('Check', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N'),
  ('Debit card', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N'),
  ('Card refund', 'C', 'Y', 'Y', 'Y', 'N', 'N', 'N'),
  ('Deposit check', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N'),
  ('Deposit cash', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N'),
  ('Deposit Check or Cash', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N'),
  ('Direct debit', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N'),
  ('Transfer sent', 'D', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
  ('Transfer received', 'C', 'Y', 'Y', 'Y', 'Y', 'Y', 'N'),
  ('Update value', 'C', 'Y', 'N', 'N', 'Y', 'N', 'N'),
  ('Buy', 'D', 'Y', 'N', 'N', 'N', 'N', 'Y'),
  ('Sell', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y'),
  ('No-cost deposit', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y');
INSERT INTO DBTerms VALUES ('Checking', 'Checking'), ('Debit card', 'Debit card'),
  ('Card refund', 'Card refund'), ('Deposit check', 'Deposit check'), ('Deposit cash', 'Deposit cash');

INSERT INTO Categories VALUES ('Food'), ('Sales'), ('Gifts'), ('Energy'), ('Valuation'),
  ('Account to account transfer');
INSERT INTO Tiers VALUES ('Boulangerie', ''), ('L''Épicerie d''en face', 'rue du Port'), ('EDF', '');
INSERT INTO MouvementsType VALUES ('Boulangerie', 'Debit card', 'Food', ''),
  ('Ancien tiers', 'Check', 'Food', '');

INSERT INTO Mouvements VALUES
  (1, 'Compte joint', '05-01-2024', '2024-01-05', 'Debit card', 'Boulangerie', 'D', 1250, 'Food', 'R', ''),
  (2, 'Compte joint', '2024-01-20', '2024-01-20', 'Transfer sent', 'Livret d''Anaïs', 'D', 20000,
   'Account to account transfer', 'r', ''),
  (3, 'Livret d''Anaïs', '2024-01-20', '2024-01-20', 'Transfer received', 'Compte joint', 'C', 20000,
   'Account to account transfer', '', ''),
  (4, 'Compte joint', '2024-02-03', '2024-02-03', 'Deposit check', 'L''Épicerie d''en face', 'C', 4500,
   'Sales', '', 'l''acompte'),
  (5, 'Compte joint', '10-03-2024', '2024-03-10', 'Deposit cash', '', 'C', 3000, 'Gifts', '', ''),
  (6, 'Compte joint', '2024-04-02', '2024-04-02', 'Card refund', 'Boulangerie', 'C', 500, 'Food', '', ''),
  (7, 'Compte joint', '2024-05-15', '2024-05-15', 'Direct debit', 'EDF', 'D', 8000, 'Energy', '', ''),
  (8, 'Assurance vie', '2024-03-31', '2024-03-31', 'Update value', '', 'C', 1490000, 'Valuation', '', ''),
  (9, 'Assurance vie', '2024-12-31', '2024-12-31', 'Update value', '', 'C', 1500000, 'Valuation', '', ''),
  (10, 'Compte joint', '2024-05-20', '2024-05-20', 'Check', 'Boulangerie', 'D', 4000, 'Note de frais', '', '');
INSERT INTO DetailNoteDeFrais VALUES (10, 'train'), (10, 'hotel');

INSERT INTO MouvementsEnAttente VALUES
  (20, 'Compte joint', '', '2024-07-01', 'Check', 'Boulangerie', '', 600, 'Food', '', '', 0),
  (21, 'Compte joint', '01/08/24', '2024-08-01', 'Deposit check', 'L''Épicerie d''en face', NULL, 700,
   'Sales', '', '', 0);

INSERT INTO MouvementsTitres VALUES
  (30, 'PEA', '2024-02-01', 'Buy', 'total sa', 10, 152000.0, 1250.0, 152.0, 'Buy', '', ''),
  (31, 'PEA', '2024-03-01', 'Buy', 'total sa', 5, 80000.0, 0.0, 160.0, 'Buy', '', ''),
  (32, 'PEA', '2024-04-01', 'Sell', 'total sa', -3, 50000.0, 0.0, 166.5, 'Sell', '', ''),
  (33, 'PEA', '2024-06-01', 'Dividends', 'total sa', 0, 0.0, 0.0, 0.0, 'Dividends', '', '1250'),
  (34, 'PEA', '2024-03-15', 'No-cost deposit', 'air liquide', 2, 0.0, 0.0, 0.0, 'No-cost deposit', '', '');
