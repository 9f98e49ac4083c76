// Data access: fields, data sets with their record window, data sources and data links, field,
// index and parameter definitions. One header for all of them; each topic has its own:
//   DbTypes.h    the database error, message texts, enumerations, stored values, events
//   DbFields.h   TField and its family, TFields
//   DbDefs.h     field and index definitions, parameters
//   DbDataSet.h  TDataSet (the record window) and TCustomConnection
//   DbLinks.h    TDataSource, TDataLink, TFieldDataLink
#pragma once

#include "platform/data/DbDataSet.h"
#include "platform/data/DbDefs.h"
#include "platform/data/DbFields.h"
#include "platform/data/DbLinks.h"
#include "platform/data/DbTypes.h"
