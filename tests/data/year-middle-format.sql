-- The book of OldFormatsTest in a yearly format of the middle versions: transactions already with
-- their Nature, composite groups kept as a group row and its items, but no ledger number or detail
-- note yet; instrument flags with blanks, the column "Checking Pro Flex" and no Loan column; pending
-- rows still with a card number; accounts without limit, statement range or currency; whole share
-- costs and a Dividends column; the former instrument names and a day-first booking date.
CREATE TABLE Banks (Name TEXT UNIQUE NOT NULL);
CREATE TABLE Budget (Categorie TEXT, Montant INT, DebitCredit TEXT, Compte TEXT DEFAULT '');
CREATE TABLE Categories (Categorie TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeAccounts (CompositeAccount TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeCategories (CompositeCategorie TEXT UNIQUE NOT NULL);
CREATE TABLE CompositeTiers (CompositeTier TEXT UNIQUE NOT NULL);
CREATE TABLE ComptesCourants (Compte TEXT UNIQUE NOT NULL, SoldeInitial INT, CardCutoffDay TEXT,
  CardDebitDay TEXT, RANK INT, Type TEXT, Etablissement TEXT, NumeroDeCompte TEXT, SoldeReel TEXT,
  Modifiable TEXT, Matched TEXT, JourReleve TEXT, RankInstrument INT DEFAULT '1',
  RankDateOperation INT DEFAULT '2', RankMontant INT DEFAULT '3', MajLifeInsurance TEXT,
  RankDateComptabilisation INT DEFAULT '0', MonthStartOfExercise INT DEFAULT 1,
  MonthEndOfExercise INT DEFAULT 12, NCarte TEXT DEFAULT 'N', NumGL TEXT DEFAULT 'N');
CREATE TABLE ComptesTitres (Compte TEXT UNIQUE NOT NULL, Etablissement TEXT, NumeroDeCompte TEXT,
  Matched TEXT, Type TEXT, Modifiable TEXT, Rank INT, CompteAssocie TEXT, DerniereEvaluation INT,
  DateDerniereEvaluationJJMMAAAA TEXT);
CREATE TABLE ComptesConsolides (CompteConsolide TEXT UNIQUE NOT NULL, RankDateOperation INT DEFAULT '0',
  RankDateComptabilisation INT DEFAULT '1', RankInstrument INT DEFAULT '2', RankMontant INT DEFAULT '3');
CREATE TABLE DBTerms (en TEXT UNIQUE NOT NULL, fr TEXT);
CREATE TABLE Instruments (Instrument TEXT UNIQUE NOT NULL, Sens TEXT, Display TEXT, Checking TEXT,
  'Checking Pro' TEXT, 'Life Insurance' TEXT, Savings TEXT, Stocks TEXT, 'Checking Pro Flex' TEXT);
CREATE TABLE Mouvements (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE,
  DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT,
  Rapprochement TEXT, Note TEXT, Nature TEXT);
CREATE TABLE MouvementsEnAttente (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE,
  DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT,
  Rapprochement TEXT, Note TEXT, NCarte INT, Nature TEXT);
CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateOperation DATE,
  Operation CHAR(16), Titre CHAR(32), Nombre INT, CoutTitres INT, Frais INT, Cours DOUBLE,
  Categorie CHAR(32), Rapprochement CHAR(1), Note CHAR(32), Dividends INT);
CREATE TABLE MouvementsType (Tier TEXT, Instrument TEXT, Categorie TEXT, Banque TEXT);
CREATE TABLE PresentationReleve (Compte TEXT, Instrument TEXT, Rank INT);
CREATE TABLE QuickenTransactionCodes (CodeQuicken TEXT UNIQUE NOT NULL, CodeQX TEXT);
CREATE TABLE Tiers (Tier TEXT UNIQUE NOT NULL, InfoDivers TEXT, NCarte INT DEFAULT '');
CREATE TABLE TousLesComptes (Compte TEXT, Type TEXT, Rank INT);
CREATE TABLE TypesDeCompte (TypeDeCompte TEXT UNIQUE NOT NULL);
CREATE TABLE MostUsedTiers (Tier TEXT, Count INT);

INSERT INTO TypesDeCompte VALUES ('Checking'), ('Checking Pro'), ('Checking Pro Flex'), ('Savings'),
  ('Life Insurance'), ('Stocks');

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
  ('Check', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'Y'),
  ('Debit card', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'Y'),
  ('Card refund', 'C', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'Y'),
  ('Deposit check', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'Y'),
  ('Deposit cash', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'Y'),
  ('Deposit Check or Cash', 'C', 'Y', 'Y', 'Y', 'N', 'Y', 'N', 'Y'),
  ('Direct debit', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N', 'Y'),
  ('Transfer sent', 'D', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', 'Y'),
  ('Transfer received', 'C', 'Y', 'Y', 'Y', 'Y', 'Y', 'N', 'Y'),
  ('Update value', 'C', 'Y', 'N', 'N', 'Y', 'N', 'N', 'N'),
  ('Buy', 'D', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N'),
  ('Sell', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N'),
  ('No-cost addition', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y', 'N');
INSERT INTO DBTerms VALUES ('Checking', 'Checking'), ('Debit card', 'Debit card'),
  ('Card refund', 'Card refund'), ('Deposit check', 'Deposit check'), ('Deposit cash', 'Deposit cash'),
  ('No-cost addition', 'No-cost addition');

INSERT INTO Categories VALUES ('Food'), ('Sales'), ('Gifts'), ('Energy'), ('Valuation'), ('Travel'),
  ('Account to account transfer');
INSERT INTO Tiers (Tier, InfoDivers) VALUES ('Boulangerie', ''), ('L''Épicerie d''en face', 'rue du Port'),
  ('EDF', ''), ('SNCF', '');
INSERT INTO MouvementsType VALUES ('Boulangerie', 'Debit card', 'Food', ''),
  ('Ancien tiers', 'Check', 'Food', '');
INSERT INTO MostUsedTiers VALUES ('Boulangerie', 12);

INSERT INTO Mouvements VALUES
  (1, 'Compte joint', '05-01-2024', '2024-01-05', 'Debit card', 'Boulangerie', 'D', 1250, 'Food', 'R', '', ''),
  (2, 'Compte joint', '2024-01-20', '2024-01-20', 'Transfer sent', 'Livret d''Anaïs', 'D', 20000,
   'Account to account transfer', 'r', '', NULL),
  (3, 'Livret d''Anaïs', '2024-01-20', '2024-01-20', 'Transfer received', 'Compte joint', 'C', 20000,
   'Account to account transfer', '', '', ''),
  (4, 'Compte joint', '2024-02-03', '2024-02-03', 'Deposit check', 'L''Épicerie d''en face', 'C', 4500,
   'Sales', '', 'l''acompte', ''),
  (5, 'Compte joint', '10-03-2024', '2024-03-10', 'Deposit cash', '', 'C', 3000, 'Gifts', '', '', ''),
  (6, 'Compte joint', '2024-04-02', '2024-04-02', 'Card refund', 'Boulangerie', 'C', 500, 'Food', '', '', ''),
  (7, 'Compte joint', '2024-05-15', '2024-05-15', 'Direct debit', 'EDF', 'D', 8000, 'Energy', '', '', ''),
  (8, 'Assurance vie', '2024-03-31', '2024-03-31', 'Update value', '', 'C', 1490000, 'Valuation', '', '', ''),
  (9, 'Assurance vie', '2024-12-31', '2024-12-31', 'Update value', '', 'C', 1500000, 'Valuation', '', '', ''),
  (10, 'Compte joint', '2024-05-20', '2024-05-20', 'Check', 'Boulangerie', 'D', 4000, 'Grouped debits', '',
   'NF-1', 'Global'),
  (11, 'Compte joint', '2024-05-18', '2024-05-18', 'Check', 'SNCF', 'D', 1500, 'Travel', '', 'NF-1',
   'Detail'),
  (12, 'Compte joint', '2024-05-19', '2024-05-19', 'Check', 'Boulangerie', 'D', 2500, 'Food', '', 'NF-1',
   'Detail');

INSERT INTO MouvementsEnAttente VALUES
  (20, 'Compte joint', '', '2024-07-01', 'Check', 'Boulangerie', '', 600, 'Food', '', '', 0, ''),
  (21, 'Compte joint', '01/08/24', '2024-08-01', 'Deposit check', 'L''Épicerie d''en face', NULL, 700,
   'Sales', '', '', 0, '');

INSERT INTO MouvementsTitres VALUES
  (30, 'PEA', '2024-02-01', 'Buy', 'total sa', 10, 152000, 1250, 152.0, 'Buy', '', '', NULL),
  (31, 'PEA', '2024-03-01', 'Buy', 'total sa', 5, 80000, 0, 160.0, 'Buy', '', '', NULL),
  (32, 'PEA', '2024-04-01', 'Sell', 'total sa', -3, 50000, 0, 166.5, 'Sell', '', '', NULL),
  (33, 'PEA', '2024-06-01', 'Dividends', 'total sa', 0, 0, 0, 0.0, 'Dividends', '', '', 1250),
  (34, 'PEA', '2024-03-15', 'No-cost addition', 'air liquide', 2, 0, 0, 0.0, 'No-cost addition', '', '', NULL);
