#pragma once
/// @file
/// Small value records and kind enumerations shared by the plug-in, the
/// host and the utility library: simulation objects, design units, library
/// mappings, call-stack frames. Field order and enumeration values are part
/// of the binary interface: the host was built against them.

#include <cstdint>
#include <string>
#include <vector>

namespace NHdl {

/// What a simulation object or scope is. The values from okUnknown to
/// okRfsuGsp stand for the kind words a simulator prints in its
/// declarations, in this order (see objectKindFromLabel()): "unknown",
/// "library", "entity" and so on; where a word appears twice (okPort and
/// okPort2, the for-generated blocks, several drivers), the lookup gives the
/// lower value. The values from okProcess on have no word of their own: the
/// Corvane back end derives them from the kind words of its listings.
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
    // No label of their own: produced from the kind words of the Corvane back end's listings.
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

/// The mode of a port, or of a file object, as the simulator names it in a
/// declaration: "default", "in", "inout", "buffer", "out", "linkage",
/// "read_mode", "write_mode", "append_mode", "deferred", "completion", in
/// this order (see portModeFromLabel()).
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

/// The kind of a primary design unit of a library. ukReserved4 and
/// ukReserved5 keep the host's numbering; no simulator reports them.
enum EUnitKind : std::int32_t {
    ukNone = 0,
    ukEntity = 1,
    ukPackage = 2,
    ukConfiguration = 3,
    ukReserved4 = 4,
    ukReserved5 = 5,
    ukModule = 6
};

/// One simulation object (signal, port, variable, ...) or sub-scope entry
/// of a scope, as a simulator lists it.
struct SObject {
    std::string name;              ///< As the simulator gave it, or the full name below the scope where the plug-in has prefixed it.
    EObjectKind kind = okUnknown;  ///< What the object is.
};

/// One primary design unit of a library.
struct SLibraryUnit {
    std::string name;                         ///< The unit's name.
    EUnitKind kind = ukNone;                  ///< Entity, package, configuration or module.
    std::vector<std::string> secondaryUnits;  ///< An entity's architectures, a package's body, as the simulator lists them.
};

/// One library known to the simulator and the directory it is mapped to.
struct SMapping {
    std::string name;         ///< The library's name.
    std::string path;         ///< The directory it is mapped to, as the simulator reports it.
    bool isWork = false;      ///< It is the current (work) library, the one compiled into.
    bool isStandard = false;  ///< It is one of the simulator's own standard libraries.
};

/// One call-stack frame; the name spells the field types in order.
struct SBoolStrIntStr {
    bool valid = false;  ///< The frame was read whole from the simulator's reply.
    std::string file;    ///< The frame's source file.
    int line = 0;        ///< The frame's source line.
    std::string scope;   ///< The process or subprogram the frame is in.
};

/// The object kind a simulator's kind word stands for ("signal" gives
/// okSignal). Exact and case-sensitive; a word listed at several values
/// gives the lowest. Main thread only: the table is filled on the first
/// call, without a lock.
/// @return okUnknown (0) when the word is not a kind word.
EObjectKind objectKindFromLabel(const std::string& label);
/// The port mode a simulator's mode word stands for ("out" gives pmOut).
/// Exact and case-sensitive; main thread only, as objectKindFromLabel().
/// @return pmDefault (0) when the word is not a mode word.
EPortMode portModeFromLabel(const std::string& label);

} // namespace NHdl
