#pragma once
// Small value records and kind enumerations shared by the plug-in, the host
// and the utility library. Field order and enumeration values are binding:
// the host was built against them.

#include <cstdint>
#include <string>
#include <vector>

namespace NHdl {

enum EObjectKind : std::int32_t {
    okUnknown = 0,
    okLibrary = 1,
    okEntity = 2,
    okArchitecture = 3,
    okPackage = 4,
    okPackageBody = 5,
    okConfiguration = 6,
    okDerivedRangeType = 7,
    okIntegerType = 8,
    okEnumeratedType = 9,
    okPhysicalType = 10,
    okRealType = 11,
    okAccessType = 12,
    okFileType = 13,
    okArrayType = 14,
    okRecordType = 15,
    okUserProcess = 16,
    okPostponedUserProcess = 17,
    okVitalPrimitive = 18,
    okGuardProcess = 19,
    okConstant = 20,
    okGeneric = 21,
    okVariable = 22,
    okSharedVariable = 23,
    okCogElaboratedObject = 24,
    okPort = 25,
    okSignal = 26,
    okPort2 = 27,
    okPartialSource = 28,
    okBasicSignal = 29,
    okGuardSignal = 30,
    okSignalValuedAttribute = 31,
    okSubsignal = 32,
    okConversionFunctionSignal = 33,
    okSignalParameter = 34,
    okFile = 35,
    okProcedure = 36,
    okFunction = 37,
    okBlock = 38,
    okIfGeneratedBlock = 39,
    okForGeneratedBlock = 40,
    okForGeneratedBlock2 = 41,
    okComponentInstance = 42,
    okDesignEntity = 43,
    okEnumerationLiteral = 44,
    okPhysicalUnit = 45,
    okDriver = 46,
    okDriverZeroDelay = 47,
    okComponentDeclaration = 48,
    okObjectAlias = 49,
    okObjectAliasLs = 50,
    okObjectSignalAlias = 51,
    okObjectSignalAliasLs = 52,
    okNonObjectAlias = 53,
    okDesignUnitReference = 54,
    okRecordField = 55,
    okLibraryReference = 56,
    okDriverFdu = 57,
    okDriverDusu = 58,
    okDriverDu = 59,
    okDriverDu4Sva = 60,
    okDriverDusu2 = 61,
    okDriverCompFdu = 62,
    okDriverCompFdusu = 63,
    okDriverCompDu = 64,
    okDriverCompBasicDu = 65,
    okDriverCompDusu = 66,
    okDriverCompBasicDusu = 67,
    okDriverSubdu = 68,
    okDriverSubdu2 = 69,
    okDriverBasic = 70,
    okDriverBasic2 = 71,
    okDriverFdu2 = 72,
    okDriverFdusu = 73,
    okDriverDu2 = 74,
    okDriverDusu3 = 75,
    okDriverCompFdu2 = 76,
    okDriverCompFdusu2 = 77,
    okDriverCompDu2 = 78,
    okDriverCompBasicDu2 = 79,
    okDriverCompDusu2 = 80,
    okDriverCompBasicDusu2 = 81,
    okDriverSubdu3 = 82,
    okDriverBasic3 = 83,
    okSvaGsp = 84,
    okCfGsp = 85,
    okCfsuGsp = 86,
    okSplitGsp = 87,
    okSplitGsp2 = 88,
    okSuGsp = 89,
    okJoinGsp = 90,
    okRfGsp = 91,
    okRfsuGsp = 92,
    // No label of their own: produced from the kind words of back end A's listings.
    okProcess = 93,
    okRoot = 94,
    okImmediateAssert = 95,
    okSubprogram = 96,
    okModule = 97,
    okRegister = 98,
    okNet = 99,
    okInteger = 100,
    okStatement = 101,
    okAssertion = 102
};

enum EPortMode : std::int32_t {
    pmDefault = 0,
    pmIn = 1,
    pmInout = 2,
    pmBuffer = 3,
    pmOut = 4,
    pmLinkage = 5,
    pmReadMode = 6,
    pmWriteMode = 7,
    pmAppendMode = 8,
    pmDeferred = 9,
    pmCompletion = 10
};

enum EUnitKind : std::int32_t {
    ukNone = 0,
    ukEntity = 1,
    ukPackage = 2,
    ukConfiguration = 3,
    ukReserved4 = 4,
    ukReserved5 = 5,
    ukModule = 6
};

// One simulation object or sub-scope entry of a scope.
struct SObject {
    std::string name;
    EObjectKind kind = okUnknown;
};

// One primary design unit of a library.
struct SLibraryUnit {
    std::string name;
    EUnitKind kind = ukNone;
    std::vector<std::string> secondaryUnits;
};

// One library known to the simulator and the directory it is mapped to.
struct SMapping {
    std::string name;
    std::string path;
    bool isWork = false;
    bool isStandard = false;
};

// One call-stack frame; the name spells the field types in order.
struct SBoolStrIntStr {
    bool valid = false;
    std::string file;
    int line = 0;
    std::string scope;
};

// Exact, case-sensitive lookups of a simulator's kind and mode words;
// 0 when the word is not in the table. A label listed at several values
// yields the lowest.
EObjectKind objectKindFromLabel(const std::string& label);
EPortMode portModeFromLabel(const std::string& label);

} // namespace NHdl
