<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>bsql</name>
    <message>
        <source>there is no table %1 in the database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table %1 is not among the question&apos;s tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table %1 has no column %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no table of the question has a column %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is no column %1 in the database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the question names no table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the conditions must be - or begin with 1a, 2a, 3a, 4a, 2b or 3b (how many, then a for AND or b for OR)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the conditions begin with %1 but %2 follow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the order must be - or begin with ORDER BY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the %1th field is not read for %2 questions and must be %3, not %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an %1 names one table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line is not UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file holds at most %1 questions; this is question %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line holds a control character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the line holds %1 (U+%2) at character %3, which an answer file cannot hold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a record has %1 fields cut at &quot;::&quot;; this one has %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the category must be a whole number from 0 to 6, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the points must be a whole number from 1 to 9, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the question&apos;s text is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the kind must be SELECT, INSERT, UPDATE or DELETE, not %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::AboutBox</name>
    <message>
        <source>About </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A program made for the study and practice of SQL. Write statements against a small database of a tax authority, run them, and have them checked against the answers to the test questions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::AnswerLogWindow</name>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no answer log to show: %1 cannot be read (%2).

The log is written when a test starts and when answers are examined.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   (test code; the test was written on%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::CategoryDialog</name>
    <message>
        <source>Choose what  kinds of questions you want</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;1. SELECT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;2. ORDER BY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;3. WHERE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;4.FUNCTIONS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;5. JOINS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;6. INSERT / DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;7. UPDATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;All questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;school&apos;s questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;BACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must choose questions!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::Checker</name>
    <message>
        <source>5.1 No conditions are expected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.2 Conditions are expected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6. Not correct condition!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7. At least one condition is lacking!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Wrong kind of SQL statement!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Too many fields or wrong table!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. At least one field is lacking or wrong table!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4.1 Too many tables!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4.2 At least one table is lacking!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8. The order is not correct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Wrong table!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. The number of fields does not match number of data!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. The number of fields in the statement is not correct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.1 At least one field is wrong!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5.1 At least one field is not correct!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong answer!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ClassView</name>
    <message>
        <source>%1 is not loaded: %2. A module is loaded only from a file that, like every folder above it, belongs to the administrator or to you and that no one else may change.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has no entry point %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 gave no class window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::Download</name>
    <message>
        <source>Could not download! Either the remote<byte value="xd"/>
server is down or this version is out<byte value="xd"/>
of date</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::DownloadDialog</name>
    <message>
        <source>The download was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brenval&apos;s SQL Download database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program %1, which downloads the database, is missing from %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program %1 stopped before the download ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program %1 ended with status %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program %1, which downloads the database, cannot be started: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not download!<byte value="xd"/>
<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>
Installing the program again puts it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> The database was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new database will be used<byte value="xd"/>
when you start the program<byte value="xd"/>
next time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download completed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ExampleWindow</name>
    <message>
        <source>Null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Differs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>≠ yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On these rows of the database your statement and the answer return different rows. Every other table is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your statement returns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer returns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no rows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows marked ≠ are in one result and not in the other, or stand in another place of the order.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ExerciseSession</name>
    <message>
        <source>The lock %1 beside the answer log was not a file that a copy of the program makes, so it held no test. It has been moved aside to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the lock %1 is not a file, and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answers in %1 could not be kept: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 holds a test that was not handed in: %2 of %3 questions answered, on %4.

Do you want to continue that test?

Yes: the same test, with the answers given so far.
No: a new test. The old answers are kept beside the log, in a file whose name says when they were written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test not handed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No new test is started, so that nothing is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 held answers that cannot be read back as a test. They are kept in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 holds a test that was not handed in: %2 of %3 questions answered, on %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 holds answers that were not handed in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; writes a new answer log in its place.

Yes: keep those answers beside the log, in a file whose name says when they were written, and go on.
No: stop, and change nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; changes nothing, so that nothing is lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is already a file %1, perhaps a classmate&apos;s.

Do you want to replace it with your answers?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your test is handed in. Your answers are saved in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 cannot be written: %2. The answers stay in the program; save them with &quot;End test&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log %1 cannot be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer file %1 cannot be used. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer file %1 is not marked: the questions in this file are not the questions its code names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of the test in %1: %2 (%3).

Is this the test you want?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of the test in %1: %2 (%3). No year has this day: the test code of the file may have been changed.

Is this the test you want?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date of the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examine answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no file %1 to resume a test from.

&quot;Resume Test&quot; lets a student go on with a test that was not handed in, on this machine or on another: it reads the test&apos;s names, code and answers from the file resume.txt in the program&apos;s folder, and the test goes on where they end.

To make one, copy the student&apos;s answer file (LASTNAME_FIRSTNAME.txt, saved by &quot;End test&quot; in the answers folder) or the answers.txt of the unfinished test (in the program&apos;s folder of the machine it was written on) to %1, then choose &quot;Resume Test&quot; again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A test is running in another copy of the program, and two copies cannot share one answer log %1.

Go on with the test in that copy, or close it and start the test again here. If no other copy runs, delete the lock %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A test is running in another copy of the program (%1), and two copies cannot share one answer log %2.

Go on with the test in that copy, or close it and start the test again here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your answer was not saved: the answer file cannot hold these characters: %1. Replace or remove them, then press Enter again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your answer could not be saved in the answer log %1: %2. Press Enter to try again. If it keeps failing, tell your teacher; your answers stay in the program, and &quot;End test&quot; still saves them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About your answer to question %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your statement returns the right rows; the checker expects them written another way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No example could be found within the time limit of %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ExerciseWindow</name>
    <message>
        <source>✔ Question %1 was right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✔ Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>✘ Not right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That was the last question: the test starts again at question 1.

To hand in your answers, choose &quot;End test&quot; in the Test menu. Until then you can go back and change any answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have been through all %1 questions: %2 right, %3 of %4 points.

The questions start again; an answer you change counts anew.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test yourself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 answered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer log cannot hold </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Please type %2 another way.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Question:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> SQL statement:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Error message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show an &amp;example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ver. %1.%2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exercise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SQL statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show an example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows a few rows on which your statement and the answer return different rows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::HelpWindow</name>
    <message>
        <source>Brenvals SQL - Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::LoginDialog</name>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No school password is set yet: log in as %1 with the password %2, which the program ships with. To set the school&apos;s own, an administrator runs
sudo brenvals-sql-cli teacher-login --user NAME --password-file -</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Password, try again!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::MainWindow</name>
    <message>
        <source>Brenval&apos;s SQL (Central Tax Authority)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A statement is running. Do you want to stop it and exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page %1 could not be opened: no web browser could be started on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Type SQL statements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;See current results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Update database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do &amp;not accept spelling mistakes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question &amp;order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Random</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;green signal, don&apos;t clear SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;results, dont clear SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change program &amp;mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Home&amp;page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;ference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;End test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Resume Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xamine answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examine &amp;class...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>School &amp;questions...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::MenuState</name>
    <message>
        <source>&amp;When correct answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear SQL, next question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show results, c&amp;lear SQL, next question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;When correct SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear SQL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show results, c&amp;lear SQL</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ModeDialog</name>
    <message>
        <source>Brenval&apos;s SQL is a tool for learning SQL. There </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>are four different options, as seen below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--- Practice own SQL statments ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can write your own statements and the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>program will try to execute them. If this fails you </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>will be informed by an error message.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--- Practice using the test questions ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program has a set of questions used in a </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>test. If you choose this you will se anothor </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>window where you can choose level and type </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of SQL statements.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--- Test yourself using the test questions ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When you practice you can choose among the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>questions. In this option you will be asked the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>same set of questions as you would be in the </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>real test. However you will be informed if your </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>statements are correct or not.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--- Do the test ---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database used is called taxreg001.mdb and </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can be opened using any SQLite tool, for </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>example the sqlite3 shell.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About the modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Practice own SQL statements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Practice &amp;using the test questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Test yourself using the test questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Do the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::OptionsDialog</name>
    <message>
        <source>Brenval&apos;s SQL - Options</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::ResultsWindow</name>
    <message>
        <source>The first %1 rows; the grid holds no more, and the rest are not fetched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rows so far; scroll for more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brenval&apos;s SQL Results of statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The results window is not connected to the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+End in the grid fetches every row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please observe that only SELECT statements return a recordset! The results shown now are not to be taken as valid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::SaveAnswersDialog</name>
    <message>
        <source>Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your first name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You forgot something</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Please type your names again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something is wrong! Do you<byte value="xd"/>
have a proper disk?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::SchemaDiagram</name>
    <message>
        <source>Counter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database diagram</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each %1 has many %2 (%1.%3 to %2.%4).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::SchoolQuestions</name>
    <message>
        <source>The school&apos;s questions in %1 could not be used (%2). The program goes on with its own %3 questions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::SchoolQuestionsWindow</name>
    <message>
        <source>a SELECT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an INSERT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an UPDATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>choose one of &quot;%1&quot; to &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement is %1, which the category &quot;%2&quot; does not hold: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>School questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file does not exist yet: Save makes it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Questions (%1 of at most %2):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the question&apos;s text and the statement that answers it; its record shows here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The question needs its text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the statement that answers the question, in the database&apos;s own names.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement runs and is judged correct by the question&apos;s record:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No question can be made of this: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the school&apos;s questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question files (*.txt);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its folder %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>you may not change the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>you may not write in its folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The questions cannot be saved in %1: %2.

Save them in another file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be read when the window opened. Saving replaces it with the questions listed here. Save all the same?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines %1 of the file hold no question the window can keep (see the faults of the file). Saving leaves them out. Save all the same?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The questions are saved in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file still has faults (listed in the window): the program does not use it until they are mended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program uses them from its next start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program uses them once the machine&apos;s settings name this file (schoolQuestionsFile). An administrator names it there with

sudo brenvals-sql-cli school-questions %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your changes to the school&apos;s questions are not saved. Close the window and lose them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file is named in the machine&apos;s settings: Save asks where to save the questions (brenvals-sql-cli school-questions names it there).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question f&amp;ile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The school&apos;s questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Questions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faults of the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fa&amp;ults of the file:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer statement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement that answers the question, in the database&apos;s own names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recor&amp;d:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;hange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question &amp;text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cate&amp;gory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Points:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer stat&amp;ement, in the database&apos;s own names (a name clicked in the diagram is written in):</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::Startup</name>
    <message>
        <source>The master database is not a readable file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The master database is %1, larger than the %2 the program can work with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The old working copy cannot be removed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The master database is larger than the %1 the program can work with.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data source file
%1
cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the data source file
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The master database is missing, so the program cannot start.

%1

It is not in the program folder and could not be downloaded. Put a copy of %2 there, or set the download server, and start the program again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The master database
%1
cannot be used: %2

Put a sound copy of %3 in the program folder, or delete it and start the program again to download one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another copy of the program is running on the working copy
%1
and this copy cannot make one of its own: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another copy of the program is running on the working copy
%1
so this copy leaves it as it is and works on a working copy of its own:
%2

What this copy changes in the database is removed when it ends.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not copy the master database
%1
to the working copy
%2

%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::StatementWatch</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the statement (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::TeacherCommands</name>
    <message>
        <source>Open file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examine class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The school&apos;s questions cannot be edited: the master database cannot be read (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>School questions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The working database could not be renewed before the examination: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The class window cannot be opened: its module did not load (%1). The rest of the program works as before.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::TeacherLogin</name>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The teacher&apos;s login in these settings is ignored, as someone other than the administrator may have written it:

%1

The login is read only from a file that, like every folder above it, belongs to the administrator (root) and that no one else may change. Set it with
sudo brenvals-sql-cli teacher-login --user NAME --password-file -</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::WorkingDatabase</name>
    <message>
        <source>The statement is over the limit on %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the length of a statement (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the length of a text or blob (%1 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the size of the working copy of the database (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the memory a statement may use (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the depth of nested expressions (%1 levels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the number of columns or terms (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the number of SELECTs joined by UNION, INTERSECT or EXCEPT (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the length of a LIKE or GLOB pattern (%1 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>attached databases (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the arguments of a function (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>triggers that fire triggers (%1 levels)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement was stopped after %1 %2 (time limit).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement was stopped by the user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement could not be translated to the names of the database: a SELECT needs FROM followed by the tables it reads.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find the database file %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database image cannot be read: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only an in-memory database can be renewed from an image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database image cannot be taken in: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsupported database driver.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is nothing to run: the statement is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The statement holds a control character (code %1) that cannot be typed; nothing was run. Remove it and type the statement again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only one statement can run at a time: remove the &quot;;&quot; and what follows it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database could not run the statement (error %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The result is too large to compare.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> To renew it, delete %1 and start the program again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data source file %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data source file %1 names no database (it has no DBQ line).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data source file %1 names %2, not the working copy %3; statements run only on the working copy.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::classview::ClassMarking</name>
    <message>
        <source>Examine class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marking the answer files of %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::classview::ClassWindow</name>
    <message>
        <source>Students</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Students right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer files marked: %1. Not marked: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The marking was stopped: the first %1 files of the folder are shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One row per student: the points per question, the total and the percentage. Enter opens the student&apos;s examination log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total and per cent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Wrong answers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files &amp;not marked (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Shared work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;HTML report...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export HTML report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Student</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Per cent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(incomplete)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(the test code&apos;s date, %1, does not exist)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Students right, per question of the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question of the test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right per &amp;position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Students right, per bank question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bank question (slot)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right per &amp;bank question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Totals of the class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total, per cent of the points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Totals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong answers given most often</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer, as executed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Question %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no statement)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files not marked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Why it was not marked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The summary could not be written to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report could not be written to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML pages (*.html *.htm)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Examine class</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 holds no answer files (*.txt).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::classview::SharedWorkView</name>
    <message>
        <source>(none)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pairs of students whose work looks shared, the strongest evidence first: names one of them drew found in the other&apos;s answers, and odd wrong answers the two gave alike. A name many drew, the database&apos;s own name or a wrong answer many gave weighs little. A score of %1 or more is more than chance gives and worth a look. Nothing here changes a mark.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pairs whose work looks shared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Students</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names drawn by the other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong answers alike</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evidence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No answers look shared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The two students&apos; answers side by side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names drawn by the other student are shown &lt;b&gt;&lt;u&gt;bold and underlined&lt;/u&gt;&lt;/b&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bsql::trust</name>
    <message>
        <source>%1 cannot be examined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 belongs to the user %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>others may change %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
