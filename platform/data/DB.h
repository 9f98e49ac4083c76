// Data access: fields, data sets with their record window, data sources and data links, field,
// index and parameter definitions. One header for all of them; each topic has its own:
//   DbTypes.h    the database error, message texts, enumerations, stored values, events
//   DbFields.h   TField and its family, TFields
//   DbDefs.h     field and index definitions, parameters
//   DbDataSet.h  TDataSet (the record window) and TCustomConnection
//   DbLinks.h    TDataSource, TDataLink, TFieldDataLink
#pragma once

#include "data/DbDataSet.h"
#include "data/DbDefs.h"
#include "data/DbFields.h"
#include "data/DbLinks.h"
#include "data/DbTypes.h"
