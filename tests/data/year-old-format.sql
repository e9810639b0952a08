-- A yearly database as an earlier version left it: statement days held in one column, instruments
-- under their former names, share costs as floating numbers, dividend amounts in the notes, and
-- tables the current format no longer has.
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
  RankDateComptabilisation INT DEFAULT '0', MonthStartOfExercise INT DEFAULT 1,
  MonthEndOfExercise INT DEFAULT 12, NCarte TEXT DEFAULT 'N', NumGL TEXT DEFAULT 'N',
  AuthorizedLimit INT DEFAULT '0');
CREATE TABLE ComptesTitres (Compte TEXT UNIQUE NOT NULL, Etablissement TEXT, NumeroDeCompte TEXT,
  Matched TEXT, Type TEXT, Modifiable TEXT, Rank INT, CompteAssocie TEXT, DerniereEvaluation INT,
  DateDerniereEvaluationJJMMAAAA TEXT);
CREATE TABLE ComptesConsolides (CompteConsolide TEXT UNIQUE NOT NULL, RankDateOperation INT DEFAULT '0',
  RankDateComptabilisation INT DEFAULT '1', RankInstrument INT DEFAULT '2', RankMontant INT DEFAULT '3');
CREATE TABLE DBTerms (en TEXT UNIQUE NOT NULL, fr TEXT);
CREATE TABLE Instruments (Instrument TEXT UNIQUE NOT NULL, Sens TEXT, Display TEXT, Checking TEXT,
  'Checking Pro' TEXT, 'Life Insurance' TEXT, Savings TEXT, Stocks TEXT);
CREATE TABLE Mouvements (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE,
  DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT,
  Rapprochement TEXT, Note TEXT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT,
  DateValidationRap TEXT DEFAULT '');
CREATE TABLE MouvementsEnAttente (Ordinal INTEGER PRIMARY KEY, Compte TEXT, DateComptabilisation DATE,
  DateOperation DATE, Instrument TEXT, Tier TEXT, DebitCredit TEXT, Montant INT, Categorie TEXT,
  Rapprochement TEXT, Note TEXT, NCarte INT, Nature TEXT, NumGrandLivre INT, NoteDetail TEXT);
CREATE TABLE MouvementsTitres (Ordinal INTEGER PRIMARY KEY, Compte CHAR(32), DateOperation DATE,
  Operation CHAR(16), Titre CHAR(32), Nombre INT, CoutTitres DOUBLE, Frais DOUBLE, Cours DOUBLE,
  Categorie CHAR(32), Rapprochement CHAR(1), Note CHAR(32));
CREATE TABLE MouvementsType (Tier TEXT, Instrument TEXT, Categorie TEXT, Banque TEXT);
CREATE TABLE PresentationReleve (Compte TEXT, Instrument TEXT, Rank INT);
CREATE TABLE QuickenTransactionCodes (CodeQuicken TEXT UNIQUE NOT NULL, CodeQX TEXT);
CREATE TABLE Tiers (Tier TEXT UNIQUE NOT NULL, InfoDivers TEXT);
CREATE TABLE TousLesComptes (Compte TEXT, Type TEXT, Rank INT);
CREATE TABLE TypesDeCompte (TypeDeCompte TEXT UNIQUE NOT NULL);
CREATE TABLE Frequency (Name TEXT);
CREATE TABLE MostUsedTiers (Tier TEXT, Count INT);
CREATE TABLE DetailNoteDeFrais (Ordinal INT, Note TEXT);

INSERT INTO TypesDeCompte VALUES ('Checking');
INSERT INTO TypesDeCompte VALUES ('Checking Pro');
INSERT INTO TypesDeCompte VALUES ('Savings');
INSERT INTO TypesDeCompte VALUES ('Life Insurance');
INSERT INTO TypesDeCompte VALUES ('Stocks');

INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type, JourReleve) VALUES ('Compte joint', 0, 0, 'Checking', '15');
INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type, JourReleve) VALUES ('Livret d''Anaïs', 0, 1, 'Savings', '99');
INSERT INTO ComptesCourants (Compte, SoldeInitial, RANK, Type, JourReleve) VALUES ('Assurance vie', 0, 2, 'Life Insurance', '');
INSERT INTO TousLesComptes VALUES ('Compte joint', 'Checking', 0);
INSERT INTO TousLesComptes VALUES ('Livret d''Anaïs', 'Savings', 1);
INSERT INTO TousLesComptes VALUES ('Assurance vie', 'Life Insurance', 2);

INSERT INTO Instruments VALUES ('Check', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N');
INSERT INTO Instruments VALUES ('Debit card', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N');
INSERT INTO Instruments VALUES ('Card refund', 'C', 'Y', 'Y', 'Y', 'N', 'N', 'N');
INSERT INTO Instruments VALUES ('Deposit check', 'C', 'Y', 'N', 'Y', 'N', 'Y', 'N');
INSERT INTO Instruments VALUES ('Deposit cash', 'C', 'Y', 'N', 'Y', 'N', 'Y', 'N');
INSERT INTO Instruments VALUES ('Deposit (Check, cash)', 'C', 'Y', 'Y', 'N', 'N', 'Y', 'N');
INSERT INTO Instruments VALUES ('Direct debit', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N');
INSERT INTO Instruments VALUES ('Multiple', 'D', 'Y', 'Y', 'Y', 'N', 'N', 'N');
INSERT INTO Instruments VALUES ('Transfer sent', 'D', 'Y', 'Y', 'Y', 'Y', 'Y', 'N');
INSERT INTO Instruments VALUES ('Transfer received', 'C', 'Y', 'Y', 'Y', 'Y', 'Y', 'N');
INSERT INTO Instruments VALUES ('Update value', 'C', 'Y', 'N', 'N', 'Y', 'N', 'N');
INSERT INTO Instruments VALUES ('No-cost addition', 'C', 'Y', 'N', 'N', 'N', 'N', 'Y');
INSERT INTO Instruments VALUES ('No-cost withdrawal', 'D', 'Y', 'N', 'Y', 'N', 'N', 'Y');

INSERT INTO DBTerms VALUES ('Checking', 'Checking');
INSERT INTO DBTerms VALUES ('Loan', 'Loan');
INSERT INTO DBTerms VALUES ('Debit card', 'Debit card');
INSERT INTO DBTerms VALUES ('Card refund', 'Card refund');
INSERT INTO DBTerms VALUES ('Deposit check', 'Deposit check');
INSERT INTO DBTerms VALUES ('Deposit cash', 'Deposit cash');
INSERT INTO DBTerms VALUES ('Multiple', 'Multiple');
INSERT INTO DBTerms VALUES ('No-cost addition', 'No-cost addition');
INSERT INTO DBTerms VALUES ('No-cost deposit', 'No-cost deposit');

INSERT INTO Tiers VALUES ('Boulangerie', '');
INSERT INTO Tiers VALUES ('L''Épicerie d''en face', 'rue du Port');

INSERT INTO MouvementsType VALUES ('Boulangerie', 'Check', 'Food', '');
INSERT INTO MouvementsType VALUES ('L''Épicerie d''en face', 'Deposit (Check, cash)', 'Food', '');
INSERT INTO MouvementsType VALUES ('Ancien tiers', 'Check', 'Food', '');

INSERT INTO Mouvements VALUES (1, 'Compte joint', '2023-03-15', '2023-03-14', 'Carte', 'Boulangerie', 'D', -1250, 'Food', 'R', '', NULL, 0, NULL, '2023-04-01');
INSERT INTO Mouvements VALUES (2, 'Assurance vie', '2023-12-31', '2023-12-31', 'Update value', '', 'C', 1500000, 'Valuation', '', '', '', '', '', '');
INSERT INTO Mouvements VALUES (3, 'Assurance vie', '2023-06-30', '2023-06-30', 'Update value', '', 'C', 1490000, 'Valuation', '', '', '', '', '', '');
INSERT INTO Mouvements VALUES (4, 'Compte joint', '16-03-2023', '2023-03-16', 'Debit card', 'Boulangerie', 'D', -300, 'Food', '', '', '', 125, '', '');
INSERT INTO Mouvements VALUES (5, 'Compte joint', '2023-05-02', '2023-05-02', 'Paypal', 'Boulangerie', 'D', -4000, 'Note de frais', '', '', '', '', '', '');
INSERT INTO Mouvements VALUES (6, 'Livret d''Anaïs', '2023-07-01', '2023-07-01', 'Deposit (Check, cash)', 'L''Épicerie d''en face', 'C', 2000, 'Food', '', 'l''acompte', '', '', '', '');

INSERT INTO MouvementsEnAttente VALUES (10, 'Compte joint', '', '2024-02-01', 'Check', 'Boulangerie', '', -500, 'Food', '', '', 0, '', '', '');
INSERT INTO MouvementsEnAttente VALUES (11, 'Compte joint', '01/02/24', '2024-02-03', 'Deposit check', 'Boulangerie', NULL, 700, 'Food', '', '', 0, '', '', '');
INSERT INTO MouvementsEnAttente VALUES (12, 'Compte joint', '2024-02-05', '2024-02-05', 'Mystery', 'Boulangerie', '', 100, 'Food', '', '', 0, '', '', '');

INSERT INTO MouvementsTitres VALUES (20, 'PEA', '2023-06-01', 'Dividends', 'total sa', 0, NULL, NULL, 0, 'Dividends', '', '1250');
INSERT INTO MouvementsTitres VALUES (21, 'PEA', '2023-02-01', 'Buy', 'total sa', 10, 152000.0, '12,50', 45.5, 'Buy', '', '1250');
INSERT INTO MouvementsTitres VALUES (22, 'PEA', '2023-03-01', 'No-cost deposit', 'Air Liquide', 2, 0, 0, 0, 'No-cost deposit', '', '');
INSERT INTO MouvementsTitres VALUES (23, 'PEA', '2023-09-01', 'Dividends', 'total sa', 0, 0, 0, 0, 'Dividends', '', 'acompte');

INSERT INTO Frequency VALUES ('Monthly');
INSERT INTO MostUsedTiers VALUES ('Boulangerie', 12);
INSERT INTO DetailNoteDeFrais VALUES (5, 'train');
