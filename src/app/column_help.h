// What each table column holds, for the header's tool tips: the field, its form and an example.
#pragma once

#include <QString>

// The help text of a table column; empty for a column that does not exist.
QString columnHelp(int column);
