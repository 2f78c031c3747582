// Print Statements (command 405): the month's statements of every client who owes, chosen in a
// list with notes and an omit mark, queued in "Statment" and printed by the statement worker
// while the user goes on working. A queue left by an earlier run is offered to resume.
#pragma once
#include <string>
#include <vector>

void PrintStatementsBatch();

// The clients to be sent a statement for the month (statement date yyyymm + "99"): those who
// owed at its end more than they have paid since, deleted clients left out. Rows: name, amount
// at the statement date, amount today, omit mark ("x" when nothing is owed today), notes; hidden
// key the client file. Sorted by name. false after Cancel in the progress window.
bool StatementBatchRows(const std::string& statementDate, std::vector<std::string>& rows);
// "February 2024" for "20240299".
std::string StatementBatchCaption(const std::string& statementDate);
// The queue the batch writes: one statement job per row without the omit mark, in list order,
// with the client's notes or else the default notes.
std::vector<std::string> StatementBatchJobs(const std::vector<std::string>& rows,
                                            const std::vector<std::string>& clientNotes,
                                            const std::string& defaultNotes, const std::string& statementDate);
