// Writes an Access (Jet 4) file with the tables and rows of an SQLite file, to make test
// fixtures of the earlier Access-based program. The column types come from the declared types
// of the SQLite columns (see README.md).

import com.healthmarketscience.jackcess.ColumnBuilder;
import com.healthmarketscience.jackcess.DataType;
import com.healthmarketscience.jackcess.Database;
import com.healthmarketscience.jackcess.DatabaseBuilder;
import com.healthmarketscience.jackcess.Table;
import com.healthmarketscience.jackcess.TableBuilder;

import java.io.File;
import java.math.BigDecimal;
import java.sql.Connection;
import java.sql.DriverManager;
import java.sql.ResultSet;
import java.sql.Statement;
import java.text.SimpleDateFormat;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public class JetDepuisSqlite {
    private static final Pattern LONGUEUR = Pattern.compile("\\((\\d+)\\)");

    private static DataType type(String declare) {
        String t = declare.toUpperCase(Locale.ROOT);
        if (t.startsWith("SMALLINT")) return DataType.INT;
        if (t.startsWith("INT")) return DataType.LONG;
        if (t.startsWith("BYTE")) return DataType.BYTE;
        if (t.startsWith("CURRENCY")) return DataType.MONEY;
        if (t.startsWith("SINGLE")) return DataType.FLOAT;
        if (t.startsWith("DOUBLE") || t.startsWith("REAL")) return DataType.DOUBLE;
        if (t.startsWith("DATE")) return DataType.SHORT_DATE_TIME;
        if (t.startsWith("YESNO")) return DataType.BOOLEAN;
        if (t.startsWith("MEMO")) return DataType.MEMO;
        return DataType.TEXT;
    }

    private static Object valeur(DataType t, ResultSet rs, int i) throws Exception {
        if (rs.getObject(i) == null) return null;
        switch (t) {
        case INT: return (short) rs.getInt(i);
        case LONG: return rs.getInt(i);
        case BYTE: return (byte) rs.getInt(i);
        case MONEY: return new BigDecimal(rs.getString(i));
        case FLOAT: return rs.getFloat(i);
        case DOUBLE: return rs.getDouble(i);
        case BOOLEAN: return rs.getInt(i) != 0;
        case SHORT_DATE_TIME: {
            SimpleDateFormat f = new SimpleDateFormat("yyyy-MM-dd");
            f.setLenient(false);
            return f.parse(rs.getString(i));
        }
        default: return rs.getString(i);
        }
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: JetDepuisSqlite SOURCE.sqlite TARGET.MDB");
            System.exit(2);
        }
        File cible = new File(args[1]);
        cible.delete();
        try (Connection c = DriverManager.getConnection("jdbc:sqlite:" + args[0]);
             Database db = DatabaseBuilder.create(Database.FileFormat.V2000, cible)) {
            List<String> tables = new ArrayList<>();
            try (Statement s = c.createStatement();
                 ResultSet rs = s.executeQuery("select name from sqlite_master where type='table' "
                                               + "and name not like 'sqlite_%' order by rowid")) {
                while (rs.next()) tables.add(rs.getString(1));
            }
            for (String nom : tables) {
                List<DataType> types = new ArrayList<>();
                TableBuilder tb = new TableBuilder(nom);
                try (Statement s = c.createStatement();
                     ResultSet rs = s.executeQuery("pragma table_info(\"" + nom + "\")")) {
                    while (rs.next()) {
                        String declare = rs.getString("type");
                        DataType t = type(declare);
                        ColumnBuilder cb = new ColumnBuilder(rs.getString("name"), t);
                        if (t == DataType.TEXT) {
                            Matcher m = LONGUEUR.matcher(declare);
                            cb.setLengthInUnits(m.find() ? Math.min(255, Integer.parseInt(m.group(1))) : 255);
                        }
                        tb.addColumn(cb);
                        types.add(t);
                    }
                }
                Table table = tb.toTable(db);
                List<Object[]> lot = new ArrayList<>();
                try (Statement s = c.createStatement();
                     ResultSet rs = s.executeQuery("select * from \"" + nom + "\" order by rowid")) {
                    while (rs.next()) {
                        Object[] ligne = new Object[types.size()];
                        for (int i = 0; i < ligne.length; ++i) ligne[i] = valeur(types.get(i), rs, i + 1);
                        lot.add(ligne);
                        if (lot.size() == 5000) {
                            table.addRows(lot);
                            lot.clear();
                        }
                    }
                }
                table.addRows(lot);
            }
        }
    }
}
